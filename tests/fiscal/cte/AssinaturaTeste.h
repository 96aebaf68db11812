// One test CA and one company certificate for the whole test run, the
// signing of a message's signed group with it, and the check of the result
// by the xmlsec1 program.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/TestPki.h"

namespace cte_teste {

struct Assinatura {
    trandor::test::TempDir tmp{"cte-assinatura"};
    trandor::test::TestPki pki{tmp.path() / "pki"};
    std::unique_ptr<fisc::TCertificadoPFX> cert;
    Assinatura()
    {
        auto t = pki.makeClient();
        cert = fisc::TCertificadoPFX::CarregarArquivo(t.pfx.string(), t.password);
    }
    std::string Assinar(const std::string& xml, const std::string& raiz, const std::string& grupo)
    {
        return fisc::AssinarXml(xml, raiz, grupo, *cert);
    }
    // True when xmlsec1 accepts the signature over the element `grupo`.
    bool Xmlsec1(const std::string& xml, const std::string& grupo)
    {
        auto arq = tmp.path() / "assinado.xml";
        trandor::test::writeFile(arq, xml);
        std::string cmd = "xmlsec1 --verify --id-attr:Id " + grupo + " --trusted-pem '" + pki.caPem().string() +
                          "' '" + arq.string() + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
};

inline Assinatura& Assinador()
{
    static Assinatura a;
    return a;
}

} // namespace cte_teste
