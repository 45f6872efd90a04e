#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/RunLoop.h"
#include "platform/net/CurlHttp.h"
#include "support/AwaitOutcome.h"

using namespace std::chrono_literals;
using platform::net::Error;
using platform::net::Outcome;
using platform::net::Response;

namespace {

// Deleter for unique_ptr so that the OpenSSL key is freed with EVP_PKEY_free.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// A key and a certificate for 127.0.0.1 that signs itself: right name, valid dates, and no
// authority anyone trusts.
struct SelfSigned {
    // Declared before the certificate, so the key is generated first. The constructor can then put
    // it into the certificate and sign with it.
    std::unique_ptr<EVP_PKEY, KeyFree> key{EVP_EC_gen("P-256")};
    std::unique_ptr<X509, CertificateFree> certificate{X509_new()};

    SelfSigned() {
        X509* c = certificate.get();
        // The value 2 selects X.509 version 3, which extensions such as subjectAltName need.
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
        // Valid from one hour ago until one hour from now, so a date check passes whatever the
        // clock skew within that hour.
        X509_gmtime_adj(X509_getm_notBefore(c), -3600);
        X509_gmtime_adj(X509_getm_notAfter(c), 3600);
        X509_set_pubkey(c, key.get());
        X509_NAME* name = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer equals subject, which makes the certificate self-issued.
        X509_set_issuer_name(c, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // Both the subject and the issuer of the extension context are the certificate itself.
        X509V3_set_ctx(&context, c, c, nullptr, nullptr, 0);
        if (X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(c, altName, -1);
            X509_EXTENSION_free(altName);
        }
        // The signature uses the certificate's own key, completing the self-signed chain.
        X509_sign(c, key.get(), EVP_sha256());
    }
};

// An HTTPS server on 127.0.0.1 with the self-signed certificate; it counts the requests it reads.
class CertificateCheckWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test if key generation or X509_new failed, before the server is given null
        // pointers.
        ASSERT_TRUE(identity.key && identity.certificate);
        platform::installMainLoop(loop);
        server = std::make_unique<httplib::SSLServer>(identity.certificate.get(), identity.key.get());
        ASSERT_TRUE(server->is_valid());
        server->Get("/", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.set_content("<ok/>", "text/xml");
        });
        server->Post("/", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.set_content("<ok/>", "text/xml");
        });
        // Binds to a port the system chooses. The port is kept for url().
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // Bound and listening already: a connection waits in the backlog until the loop accepts.
        thread = std::thread([this] { server->listen_after_bind(); });
    }
    void TearDown() override {
        // stop() makes listen_after_bind return. Without it, the join below would wait forever.
        if (server) server->stop();
        if (thread.joinable()) thread.join();
        // Uninstalls the main loop last, after the server thread has ended.
        platform::installMainLoop(nullptr);
    }

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

    template <typename Start>
    std::optional<Outcome> await(Start start) {
        return support::awaitOutcome(*loop, start);
    }

    SelfSigned identity;
    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>();
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    // Atomic because the handlers run on the server's threads while the test thread reads the
    // count.
    std::atomic<int> served{0};
    platform::net::CurlHttp http;
};

TEST_F(CertificateCheckWireTest, AnUntrustedCertificateFailsTheGetAndTheRequestObject) {
    // The one-shot GET has no accepted-type list and no query items, so only the certificate can
    // fail it.
    const auto get = await([&](auto onSuccess, auto onFailure) { http.get({url(), {}, {}}, onSuccess, onFailure); });
    platform::net::RequestSpec spec;
    spec.url = url();
    spec.body = "<e/>";
    auto request = http.newRequest(spec);
    const auto sent =
        await([&](auto onComplete, auto onFailure) { request->startAsynchronous(onComplete, onFailure); });

    // The same three checks apply to both outcomes: a callback arrived, it is an Error, and its
    // message mentions the certificate.
    for (const auto* outcome : {&get, &sent}) {
        ASSERT_TRUE(outcome->has_value()) << "no callback";
        const auto* error = std::get_if<Error>(&**outcome);
        ASSERT_NE(error, nullptr) << "answered although the certificate is trusted by no one";
        EXPECT_NE(error->message.find("certificate"), std::string::npos) << error->message;
    }
    // A count of zero shows that the handshake failed before any HTTP request was sent.
    EXPECT_EQ(served, 0) << "no request may reach a server whose certificate failed";
}

}  // namespace
