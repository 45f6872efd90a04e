#pragma once

#include <string>

#include "platform/ui/ViewController.h"

namespace tracker {

// Finds the account's devices by a typed text.
class SearchVC : public platform::ui::ViewController {
public:
    explicit SearchVC(std::string searchText) : searchText_(std::move(searchText)) {}
    const std::string& searchText() const { return searchText_; }

    void viewDidLoad() override;

private:
    std::string searchText_;
};

}  // namespace tracker
