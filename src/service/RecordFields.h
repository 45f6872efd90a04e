#pragma once

#include <string>
#include <string_view>

#include "service/Car.h"
#include "service/MoveDevice.h"
#include "service/User.h"
#include "service/WeiLan.h"

namespace tracker {

// Setting a record's text field by the field's name, for filling records from elements whose
// children are named after the fields. A name that is no field of the record sets nothing.
class RecordFields {
public:
    static bool set(Car& record, std::string_view name, std::string text);
    static bool set(WeiLan& record, std::string_view name, std::string text);
    static bool set(MoveDevice& record, std::string_view name, std::string text);
    static bool set(User& record, std::string_view name, std::string text);
};

}  // namespace tracker
