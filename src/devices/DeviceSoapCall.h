#pragma once

#include <functional>
#include <string>

#include "service/soap/ASIServiceArgs.h"

namespace tracker {

class ASIServiceResult;

// One SOAP request of the device screens: `answered` gets an accepted answer, ready to be read;
// `failed` a transport failure or an answer the service did not accept.
class DeviceSoapCall {
public:
    static void send(const std::string& method, SoapParams params, std::function<void(ASIServiceResult&)> answered,
                     std::function<void()> failed);
};

}  // namespace tracker
