/*
 * Turns the insurer's answer in Leitor.Arquivo into the fields of TRetEnvANe; Seguradora must be
 * set first, since it alone selects the parser. Each rExtrai call moves the reader to an element
 * and the field reads that follow refer to it, so the order of calls decides where a value comes
 * from. Nothing is cleared at the start, so each answer needs a fresh object.
 */
#include "fiscal/ane/fdaRetEnvANe.h"

#include <exception>

namespace fisc::ane {

// False means either that no known answer element was found or that reading broke off halfway, so
// some fields may be filled even then.
bool TRetEnvANe::LerXml() {
    try {
        return Seguradora == TSeguradora::tsATM ? LerXml_ATM() : LerXml_ELT();
    } catch (const std::exception&) {
        return false;  // what was read stays
    }
}

void TRetEnvANe::LerErrosEInfos() {
    auto s = [&](const char* tag) { return Leitor.rCampo(TdfeTipoCampo::tcStr, tag).AsString(); };
    // Occurrences count from 1 and the loop ends at the first one not found: two Erro groups give
    // passes 1 and 2, and the extraction of 3 comes back empty. The loop condition also places the
    // reader on the group whose fields are read.
    if (!Leitor.rExtrai(3, "Erros").empty())
        for (int i = 1; !Leitor.rExtrai(4, "Erro", "", i).empty(); ++i) {
            auto* e = Erros.Erro.New();
            e->Codigo = s("Codigo");
            e->Descricao = s("Descricao");
            e->ValorEsperado = s("ValorEsperado");
            e->ValorInformado = s("ValorInformado");
        }
    if (!Leitor.rExtrai(3, "Infos").empty())
        for (int i = 1; !Leitor.rExtrai(4, "Info", "", i).empty(); ++i) {
            auto* info = Infos.Info.New();
            info->Codigo = s("Codigo");
            info->Descricao = s("Descricao");
        }
}

bool TRetEnvANe::LerXml_ATM() {
    bool ok = false;
    Leitor.Grupo = Leitor.Arquivo;
    XML = Leitor.Arquivo;
    auto s = [&](const char* tag) { return Leitor.rCampo(TdfeTipoCampo::tcStr, tag).AsString(); };
    // A successful test has a side effect the callers rely on: it leaves the reader on Response.
    auto respostaDe = [&](const char* elemento) {
        return !Leitor.rExtrai(1, elemento).empty() && !Leitor.rExtrai(2, "Response").empty();
    };

    if (respostaDe("ns1:averbaCTeResponse") || respostaDe("ns1:averbaNFeResponse")) {
        // These fields are read before Averbado is extracted, because from then on the reader
        // stands on that narrower group.
        Numero = s("Numero");
        Serie = s("Serie");
        Filial = s("Filial");
        CNPJCli = s("CNPJCli");
        TpDoc = Leitor.rCampo(TdfeTipoCampo::tcInt, "TpDoc").AsInteger();
        InfAdic = s("InfAdic");
        if (!Leitor.rExtrai(3, "Averbado").empty()) {
            Averbado.dhAverbacao = Leitor.rCampo(TdfeTipoCampo::tcDatHor, "dhAverbacao").AsDateTime();
            Averbado.Protocolo = s("Protocolo");
            for (int i = 1; !Leitor.rExtrai(4, "DadosSeguro", "", i).empty(); ++i) {
                auto* d = Averbado.DadosSeguro.New();
                d->NumeroAverbacao = s("NumeroAverbacao");
                d->CNPJSeguradora = s("CNPJSeguradora");
                d->NomeSeguradora = s("NomeSeguradora");
                d->NumApolice = s("NumApolice");
                d->TpMov = s("TpMov");
                d->TpDDR = s("TpDDR");
                d->ValorAverbado = Leitor.rCampo(TdfeTipoCampo::tcDe2, "ValorAverbado").AsCurrency();
                d->RamoAverbado = s("RamoAverbado");
            }
        }
        // The insurance loop has moved the reader, so Response is taken again before its error and
        // information groups are sought.
        Leitor.rExtrai(2, "Response");
        LerErrosEInfos();
        ok = true;
    }

    // The tests above may have moved the reader, so this one starts again from the whole text.
    Leitor.Grupo = Leitor.Arquivo;
    if (respostaDe("ns1:declaraMDFeResponse")) {
        Numero = s("Numero");
        Serie = s("Serie");
        Filial = s("Filial");
        LerErrosEInfos();
        Leitor.rExtrai(2, "Response");
        if (!Leitor.rExtrai(3, "Declarado").empty()) {
            Declarado.dhChancela = Leitor.rCampo(TdfeTipoCampo::tcDatHor, "dhChancela").AsDateTime();
            Declarado.Protocolo = s("Protocolo");
        }
        ok = true;
    }
    // True says only that an answer element was recognised; a refusal by the insurer also gives
    // true and shows up in Erros.
    return ok;
}

bool TRetEnvANe::LerXml_ELT() {
    Leitor.Grupo = Leitor.Arquivo;
    XML = Leitor.Arquivo;
    if (Leitor.rExtrai(1, "RespostaProcessamento").empty()) return false;
    auto s = [&](const char* tag) { return Leitor.rCampo(TdfeTipoCampo::tcStr, tag).AsString(); };
    CNPJ = s("CNPJ");
    CTE = s("CTE");
    // The text is read first because the number alone cannot tell a missing code from code 0: "0"
    // gives TemCodigo true, an absent tag gives false, and Codigo is 0 in both cases.
    const std::string codigo = s("Codigo");
    TemCodigo = !codigo.empty();
    Codigo = TemCodigo ? Leitor.rCampo(TdfeTipoCampo::tcInt, "Codigo").AsInteger() : 0;
    DataHora = Leitor.rCampo(TdfeTipoCampo::tcDatHor, "DataHora").AsDateTime();
    Doc = s("Doc");
    Protocolo = s("Protocolo");
    Resultado = s("Resultado");
    fname = s("fname");
    status = s("status");
    return true;
}

} // namespace fisc::ane
