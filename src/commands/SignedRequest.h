#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "service/form/GpsApiClient.h"
#include "service/records/GpsEnvelope.h"

namespace tracker {

// Sends a form-route method signed by `subject`. The answer reaches `onAnswer`, a transport
// failure `onFailure`, each only while `owner` still lives: an answer to a gone screen is dropped.
// `ended`, where given, runs after either, whether `owner` lives or not.
template <class Owner>
void signedRequest(std::weak_ptr<Owner> owner, const std::string& method, GpsApiClient::Params params,
                   const std::string& subject,
                   std::type_identity_t<std::function<void(Owner&, const GpsEnvelope&)>> onAnswer,
                   std::type_identity_t<std::function<void(Owner&)>> onFailure, std::function<void()> ended = {}) {
    params.emplace_back("jm", GpsApiClient::jmWithFields({subject}));
    GpsApiClient::requestMethod(
        method, std::move(params),
        [owner, onAnswer = std::move(onAnswer), ended](GpsEnvelope answer) {
            if (auto living = owner.lock()) onAnswer(*living, answer);
            if (ended) ended();
        },
        [owner, onFailure = std::move(onFailure), ended](platform::net::Error) {
            if (auto living = owner.lock()) onFailure(*living);
            if (ended) ended();
        });
}

}  // namespace tracker
