/*
 * Describes one numbering pool as plain data and publishes it at start-up; the behaviour is
 * inherited from TfSMNumeracao, which receives the declaration in the constructor.
 */
#include "server/services/uSMCTeNum.h"

#include <memory>

namespace trandor::server {

const DeclaracaoNumeracao& TfSMCTeNum::DeclaracaoPool()
{
    // Built on the first call, so the registration below can already use it while static objects
    // are still being initialised.
    static const DeclaracaoNumeracao d = [] {
        DeclaracaoNumeracao n;
        n.classe = "TfSMCTeNum";
        n.prefixo = "CTe";
        n.tabela = "CONHECIMENTO_NUM";
        n.chave = "CONHECIMENTO_NUM_ID";
        n.documento = "CONHECIMENTO_ID";
        n.tabelaDocumento = "CONHECIMENTO";
        n.empresaDocumento = "EMP_EMITENTE_ID";
        n.tabelaXml = "CONHECIMENTO_XML";
        n.chaveXml = "CONHECIMENTO_XML_ID";
        n.nomeXml = "CTeXml";
        n.ordemLista = "CONHECIMENTO_NUM_ID";
        n.simplificado = true;
        n.manifesto = false;
        n.titulos = true;
        return n;
    }();
    return d;
}

TfSMCTeNum::TfSMCTeNum() : TfSMNumeracao(DeclaracaoPool()) {}

namespace {

// The comma expression runs the registration and then yields true, which ties the call to the
// initialisation of this constant.
const bool publicada =
    (RegistraNumeracao(TfSMCTeNum::DeclaracaoPool(), [] { return std::unique_ptr<TfServerMethods>(new TfSMCTeNum()); }), true);

} // namespace

} // namespace trandor::server
