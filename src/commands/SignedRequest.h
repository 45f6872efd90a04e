#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "service/form/GpsApiClient.h"
#include "service/ledger/WriteMethods.h"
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

namespace signed_request_detail {

template <class Owner>
void sendStore(std::weak_ptr<Owner> owner, const std::string& method, GpsApiClient::Params params,
               std::function<void(Owner&, bool)> stored, std::function<void(bool)> unheard, std::function<void()> ended,
               int tries) {
    auto settle = [=](bool took) {
        if (!took && tries > 1) {
            sendStore(owner, method, params, stored, unheard, ended, tries - 1);
            return;
        }
        if (auto living = owner.lock()) {
            stored(*living, took);
        } else if (unheard) {
            unheard(took);
        }
        if (ended) ended();
    };
    GpsApiClient::requestMethod(
        method, params, [settle, method](GpsEnvelope answer) { settle(WriteMethods::takes(method, answer.result())); },
        [settle](platform::net::Error) { settle(false); });
}

}  // namespace signed_request_detail

// Sends a store that the service may take twice to one effect, signed by `subject`: one it refuses
// (an answer the ledger does not count as taken) or that is lost goes out once more, also with `owner` gone.
// `stored` hears whether the service took it in the end, while `owner` lives, and `unheard` once
// it is gone, so that the user is told wherever they are; `ended`, where given, runs after the
// last try whether `owner` lives or not.
template <class Owner>
void signedStore(std::weak_ptr<Owner> owner, const std::string& method, GpsApiClient::Params params,
                 const std::string& subject, std::type_identity_t<std::function<void(Owner&, bool)>> stored,
                 std::function<void(bool)> unheard, std::function<void()> ended = {}) {
    params.emplace_back("jm", GpsApiClient::jmWithFields({subject}));
    signed_request_detail::sendStore(std::move(owner), method, std::move(params), std::move(stored),
                                     std::move(unheard), std::move(ended), 2);
}

}  // namespace tracker
