// One test CA and one company certificate for the whole test run, the
// signing of a message's signed group with it, and the check of the result
// by the xmlsec1 program.
#pragma once
#include <cstdlib>
#include <map>
#include <mutex>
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
    trandor::test::TestCertificate arquivos;   // its PEM and PKCS#12 files
    // A company certificate of the CNPJ `cnpj` (in its common name and in
    // the ICP-Brasil field).
    explicit Assinatura(const std::string& cnpj = "12345678000195")
    {
        trandor::test::ClientCertOptions o;
        o.cnpj = cnpj;
        arquivos = pki.makeClient(o);
        cert = fisc::TCertificadoPFX::CarregarArquivo(arquivos.pfx.string(), arquivos.password);
    }
    std::string Assinar(const std::string& xml, const std::string& raiz, const std::string& grupo)
    {
        return fisc::AssinarXml(xml, raiz, grupo, *cert);
    }
    // The unsigned document `xml` signed by the xmlsec1 program over the
    // group whose Id is `id`, with `ds:`-prefixed signature elements put
    // before the last "</raiz>", as some issuers' programs write them.
    // Answers the signed text as xmlsec1 writes it.
    std::string AssinarComPrefixoDs(const std::string& xml, const std::string& raiz, const std::string& grupo,
                                    const std::string& id)
    {
        const std::string ds = "http://www.w3.org/2000/09/xmldsig#";
        const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
        std::string modelo = xml;
        modelo.insert(modelo.rfind("</" + raiz + ">"),
                      "<ds:Signature xmlns:ds=\"" + ds + "\"><ds:SignedInfo><ds:CanonicalizationMethod Algorithm=\"" +
                          c14n + "\"/><ds:SignatureMethod Algorithm=\"" + ds + "rsa-sha1\"/><ds:Reference URI=\"#" + id +
                          "\"><ds:Transforms><ds:Transform Algorithm=\"" + ds +
                          "enveloped-signature\"/><ds:Transform Algorithm=\"" + c14n +
                          "\"/></ds:Transforms><ds:DigestMethod Algorithm=\"" + ds +
                          "sha1\"/><ds:DigestValue/></ds:Reference></ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo>"
                          "<ds:X509Data><ds:X509Certificate/></ds:X509Data></ds:KeyInfo></ds:Signature>");
        const auto entrada = tmp.path() / "modelo-ds.xml";
        const auto saida = tmp.path() / "assinado-ds.xml";
        trandor::test::writeFile(entrada, modelo);
        const std::string cmd = "xmlsec1 --sign --privkey-pem '" + arquivos.keyPem.string() + "," +
                                arquivos.certPem.string() + "' --id-attr:Id " + grupo + " --output '" + saida.string() +
                                "' '" + entrada.string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            return {};
        return trandor::test::readFile(saida);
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

// The signer of another issuer, one per CNPJ for the whole run.
inline Assinatura& AssinadorDe(const std::string& cnpj)
{
    static std::map<std::string, std::unique_ptr<Assinatura>> assinadores;
    static std::mutex trava;
    std::lock_guard<std::mutex> l(trava);
    auto& a = assinadores[cnpj];
    if (!a)
        a = std::make_unique<Assinatura>(cnpj);
    return *a;
}

} // namespace cte_teste
