/*
 * Tests how ServiceResult reads a finished ServiceRequest. It takes the namespace and method name
 * from the request's SOAPAction header, and from them derives the result element name, the XPath
 * and the namespace attribute it filters out. It also keeps the request's user info and reports
 * success from the answer. Each request is sent synchronously, after the fixture's HTTP is set to
 * give the chosen answer.
 */
#include "service/clients/ServiceResult.h"

#include <gtest/gtest.h>

#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

std::shared_ptr<ServiceRequest> answered(std::string soapAction, support::Answer answer,
                                         const std::shared_ptr<support::ScriptedHttp>& http) {
    platform::net::RequestSpec spec;
    spec.url = "http://soap.example/";
    spec.headers = {{"SOAPAction", std::move(soapAction)}};
    auto request = ServiceRequest::create(std::move(spec));
    // The user info set here must come back unchanged from the result.
    request->setUserInfo({{"k", "v"}});
    http->respondTo("soap.example", std::move(answer));
    request->startSynchronous();
    return request;
}

using ServiceResultTest = testing::ScriptedServiceFixture;

TEST_F(ServiceResultTest, ReadsTheAnswerByItsSoapAction) {
    const std::string body =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><getTerminalBResponse "
        "xmlns=\"http://tempuri.org/\"><getTerminalBResult>ok</getTerminalBResult></getTerminalBResponse></soap:Body>"
        "</soap:Envelope>";

    auto result = ServiceResult::requestResult(answered("http://tempuri.org/getTerminalB", reply(200, body), http));
    EXPECT_EQ(result->nameSpace(), "http://tempuri.org/");
    EXPECT_EQ(result->methodName(), "getTerminalB");
    EXPECT_EQ(result->searchName(), "getTerminalBResult");
    EXPECT_EQ(result->xpath(), "//getTerminalBResult");
    EXPECT_EQ(result->userInfo(), (UserInfo{{"k", "v"}}));
    EXPECT_TRUE(result->success());
    EXPECT_EQ(result->xmlString(), body);
    // The received text keeps the attribute, but the filtered text has lost it, which lets
    // methodNode find the result node.
    EXPECT_EQ(result->filterXml().find("xmlns=\"http://tempuri.org/\""), std::string::npos);
    const auto node = result->methodNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->InnerText(), "ok");
    EXPECT_EQ(result->json(), std::nullopt) << "ok is no JSON";

    // An answer with no namespace reads straight away, and the node's text parses as JSON.
    const std::string jsonBody = "<r><getTerminalBResult>{\"a\":[1,2]}</getTerminalBResult></r>";
    auto withJson = ServiceResult::requestResult(answered("http://tempuri.org/getTerminalB", reply(200, jsonBody), http));
    ASSERT_TRUE(withJson->json());
    EXPECT_EQ((*withJson->json())["a"][1], 2);

    struct Case {
        std::string action, nameSpace, method;
    };
    // The action splits at its last slash: "urn:a/b/selTer" gives "urn:a/b/" and "selTer". An
    // action with no slash, or an empty one, gives an empty namespace and an empty method.
    const Case cases[] = {{"urn:a/b/selTer", "urn:a/b/", "selTer"}, {"getTerminalB", "", ""}, {"", "", ""}};
    for (const auto& c : cases) {
        auto r = ServiceResult::requestResult(answered(c.action, reply(200, "<a/>"), http));
        EXPECT_EQ(r->nameSpace(), c.nameSpace) << c.action;
        EXPECT_EQ(r->methodName(), c.method) << c.action;
        // The attribute is built even from an empty namespace, giving xmlns="".
        EXPECT_EQ(r->xmlnsAttr(), "xmlns=\"" + c.nameSpace + "\"") << c.action;
    }

    // A 500 answer and a connection failure both report no success, and the fault gives no result
    // node.
    auto fault = ServiceResult::requestResult(answered("urn:x/m", reply(500, "<soap:Fault/>"), http));
    EXPECT_FALSE(fault->success());
    EXPECT_EQ(fault->methodNode(), nullptr);
    auto failed = ServiceResult::requestResult(
        answered("urn:x/m", support::Answer::failing(platform::net::FailureKind::ConnectFailed), http));
    EXPECT_FALSE(failed->success());

    // Unlike an ASIServiceResult made without a request, this one reports no success. Its
    // namespace and user info are empty.
    auto none = ServiceResult::requestResult(nullptr);
    EXPECT_FALSE(none->success());
    EXPECT_EQ(none->nameSpace(), "");
    EXPECT_TRUE(none->userInfo().empty());
}

}  // namespace
}  // namespace tracker
