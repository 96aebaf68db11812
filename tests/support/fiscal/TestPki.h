// A throw-away certificate authority made at test time: a CA, a server
// certificate for 127.0.0.1/localhost and client certificates shaped like
// ICP-Brasil e-CNPJ ones (holder "NAME:CNPJ", CNPJ in the otherName
// 2.16.76.1.3.3), written as PEM files and password-protected PKCS#12 files.
#pragma once
#include <filesystem>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace trandor::test {

struct TestCertificate {
    std::filesystem::path pfx;      // PKCS#12 with key and certificate
    std::filesystem::path certPem;  // certificate only
    std::filesystem::path keyPem;   // key only (unencrypted)
    std::string password;
    std::string serial;             // hexadecimal, upper case
};

struct ClientCertOptions {
    std::string name = "EMPRESA TESTE LTDA";
    std::string cnpj = "12345678000195";
    std::string password = "senha123";
    long validFromDays = -1;        // relative to now
    long validToDays = 365;
    bool legacyPkcs12 = false;      // RC2-40 / 3DES like old Windows exports
    std::string fileName;           // default: derived from the serial
};

class TestPki {
public:
    // Makes the CA (RSA-2048) and the server certificate in dir; the server
    // certificate's subject alternative names are serverNames.
    explicit TestPki(const std::filesystem::path& dir, const std::string& caName = "Trandor Test CA",
                     const std::string& serverNames = "DNS:localhost,IP:127.0.0.1");
    ~TestPki();
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    const std::filesystem::path& caPem() const { return caPem_; }
    const std::filesystem::path& serverCertPem() const { return serverCert_; }
    const std::filesystem::path& serverKeyPem() const { return serverKey_; }
    const std::filesystem::path& dir() const { return dir_; }

    TestCertificate makeClient(const ClientCertOptions& opt = {});

private:
    std::filesystem::path dir_, caPem_, serverCert_, serverKey_;
    EVP_PKEY* caKey_ = nullptr;
    X509* caCert_ = nullptr;
    long nextSerial_ = 1000;
};

} // namespace trandor::test
