/*
 * Describes the manifest number pool as one set of table and column names and hands it to the
 * generic numbering base, which the constructor and the registration below both use.
 */
#include "server/services/uSMMDFeNum.h"

#include <memory>

namespace trandor::server {

const DeclaracaoNumeracao& TfSMMDFeNum::DeclaracaoPool()
{
    static const DeclaracaoNumeracao d = [] {
        DeclaracaoNumeracao n;
        n.classe = "TfSMMDFeNum";
        n.prefixo = "MDFe";
        n.tabela = "MANIFESTO_NUM";
        n.chave = "MANIFESTO_NUM_ID";
        n.documento = "MANIFESTO_ID";
        n.tabelaDocumento = "MANIFESTO";
        n.empresaDocumento = "EMPRESAS_ID";
        n.tabelaXml = "MANIFESTO_XML";
        n.chaveXml = "MANIFESTO_XML_ID";
        n.nomeXml = "MDFeXml";
        n.ordemLista = "NUMERO";
        n.simplificado = false;
        n.manifesto = true;
        n.titulos = false;
        return n;
    }();
    return d;
}

TfSMMDFeNum::TfSMMDFeNum() : TfSMNumeracao(DeclaracaoPool()) {}

namespace {

// Runs during static initialisation, only for its side effect: the comma yields true, so the
// constant has a value to hold. The factory creates a new service object each time it is called.
const bool publicada =
    (RegistraNumeracao(TfSMMDFeNum::DeclaracaoPool(), [] { return std::unique_ptr<TfServerMethods>(new TfSMMDFeNum()); }), true);

} // namespace

} // namespace trandor::server
