/*
 * Describes a second numbering pool as data and registers it at start-up, with all behaviour
 * inherited from TfSMNumeracao.
 */
#include "server/services/uSMCTeOSNum.h"

#include <memory>

namespace trandor::server {

const DeclaracaoNumeracao& TfSMCTeOSNum::DeclaracaoPool()
{
    static const DeclaracaoNumeracao d = [] {
        DeclaracaoNumeracao n;
        n.classe = "TfSMCTeOSNum";
        n.prefixo = "CTeOS";
        n.tabela = "CONHECIMENTO_NUM_OS";
        n.chave = "CONHECIMENTO_NUM_OS_ID";
        n.documento = "CONHECIMENTO_OS_ID";
        n.tabelaDocumento = "CONHECIMENTO_OS";
        // The company column of this document table is EMPRESAS_ID, whereas the pool in
        // uSMCTeNum.cpp names EMP_EMITENTE_ID.
        n.empresaDocumento = "EMPRESAS_ID";
        n.tabelaXml = "CONHECIMENTO_XML_OS";
        n.chaveXml = "CONHECIMENTO_XML_OS_ID";
        n.nomeXml = "CTeOSXml";
        n.ordemLista = "CONHECIMENTO_NUM_OS_ID";
        n.simplificado = true;
        n.manifesto = false;
        // The one flag that differs from the pool in uSMCTeNum.cpp, where it is true.
        n.titulos = false;
        return n;
    }();
    return d;
}

TfSMCTeOSNum::TfSMCTeOSNum() : TfSMNumeracao(DeclaracaoPool()) {}

namespace {

// Registers a factory, so instances are created when the registry calls it, not here.
const bool publicada =
    (RegistraNumeracao(TfSMCTeOSNum::DeclaracaoPool(), [] { return std::unique_ptr<TfServerMethods>(new TfSMCTeOSNum()); }), true);

} // namespace

} // namespace trandor::server
