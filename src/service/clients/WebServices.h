#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/Http.h"
#include "service/soap/XmlParseHelper.h"

namespace tracker {

// Told the outcome of a WebServices asynchronous call, on the main loop.
class WebServiceDelegate {
public:
    virtual ~WebServiceDelegate() = default;
    // The answer read by the second SOAP reader: a record, a list, a text, or no value.
    virtual void requestFinishedMessage(const SoapResult& result) = 0;
    // A transport failure, or an answer whose status is not 200.
    virtual void requestFailedMessage(const platform::net::Error& error) = 0;
};

// A direct SOAP 1.1 client: the caller writes the envelope (see SoapHelper); answers are read
// with SoapXmlParseHelper. One asynchronous call at a time: a new one cancels the running one.
class WebServices {
public:
    static constexpr std::chrono::seconds kTimeout{30};

    explicit WebServices(std::weak_ptr<WebServiceDelegate> delegate);
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;
    ~WebServices();

    // POST to the URL with "Host", "Content-Type", "Content-Length" and "SOAPAction" (the
    // namespace followed directly by the method) and the envelope as body.
    static platform::net::RequestSpec commonSharedRequestUrl(const std::string& url, const std::string& nameSpace,
                                                             const std::string& methodName,
                                                             const std::string& soapMessage);
    platform::net::RequestSpec commonRequestUrl(const std::string& url, const std::string& nameSpace,
                                                const std::string& methodName, const std::string& soapMessage) const {
        return commonSharedRequestUrl(url, nameSpace, methodName, soapMessage);
    }

    // Blocks the calling thread; the empty text after a transport error or a status other than 200.
    SoapResult syncServiceUrl(const std::string& url, const std::string& nameSpace, const std::string& methodName,
                              const std::string& soapMessage);
    // To the second service address, in the service namespace.
    SoapResult syncServiceMethod(const std::string& methodName, const std::string& soapMessage);

    void asyncServiceUrl(const std::string& url, const std::string& nameSpace, const std::string& methodName,
                         const std::string& soapMessage);
    void asyncServiceMethod(const std::string& methodName, const std::string& soapMessage);

    void setDelegate(std::weak_ptr<WebServiceDelegate> delegate) { delegate_ = std::move(delegate); }
    // The answer of the running or last asynchronous call; none after a failure.
    const std::optional<std::string>& receivedData() const { return receivedData_; }

private:
    void finished(const std::string& soapAction, platform::net::Response response);
    void failed(platform::net::Error error);

    std::weak_ptr<WebServiceDelegate> delegate_;
    std::optional<std::string> receivedData_;
    std::shared_ptr<platform::net::Request> request_;
};

}  // namespace tracker
