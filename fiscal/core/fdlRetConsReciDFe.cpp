/*
 * Reads a batch answer from Leitor.Arquivo into the object's fields and a list of protocols. The
 * document's tag suffix is joined to the fixed names, so "CTe" gives "retConsReciCTe", "protCTe"
 * and "chCTe". The batch fields are read first, because cutting a protocol replaces the group they
 * are read from.
 */
#include "fiscal/core/fdlRetConsReciDFe.h"

namespace fisc {

bool TRetConsReciDFe::LerXML() {
    try {
        if (Leitor.rExtrai(1, "retConsReci" + tagGrupoMsg_).empty())
            return false;
        versao = Leitor.rAtributo("versao", "retConsReci" + tagGrupoMsg_).AsString();
        bool ok = false;
        tpAmb = StrToTpAmb(ok, Leitor.rCampo(TdfeTipoCampo::tcStr, "tpAmb").AsString());
        verAplic = Leitor.rCampo(TdfeTipoCampo::tcStr, "verAplic").AsString();
        nRec = Leitor.rCampo(TdfeTipoCampo::tcStr, "nRec").AsString();
        cStat = Leitor.rCampo(TdfeTipoCampo::tcInt, "cStat").AsInteger();
        xMotivo = Leitor.rCampo(TdfeTipoCampo::tcStr, "xMotivo").AsString();
        cUF = Leitor.rCampo(TdfeTipoCampo::tcInt, "cUF").AsInteger();
        cMsg = Leitor.rCampo(TdfeTipoCampo::tcInt, "cMsg").AsInteger();
        xMsg = Leitor.rCampo(TdfeTipoCampo::tcStr, "xMsg").AsString();
        // Any other status is still a successful read, just without protocols.
        if (cStat != 104)
            return true;
        const std::string grupo = "prot" + tagGrupoMsg_;
        for (int i = 1;; ++i) {
            // Protocols are cut at level 1, from the whole answer, and the loop ends at the first
            // number that finds none.
            std::string prot = Leitor.rExtrai(1, grupo, "", i);
            if (prot.empty())
                break;
            // The item is added before infProt is looked for, so a protocol without it still
            // appears in the list, holding only its XML.
            TProtDFeCollectionItem* item = ProtDFe.New();
            item->XMLprotDFe = prot;
            if (Leitor.rExtrai(2, "infProt").empty())
                continue;
            item->Id = Leitor.rAtributo("Id", "infProt").AsString();
            item->tpAmb = StrToTpAmb(ok, Leitor.rCampo(TdfeTipoCampo::tcStr, "tpAmb").AsString());
            item->verAplic = Leitor.rCampo(TdfeTipoCampo::tcStr, "verAplic").AsString();
            item->chDFe = Leitor.rCampo(TdfeTipoCampo::tcStr, "ch" + tagGrupoMsg_).AsString();
            item->dhRecbto = Leitor.rCampo(TdfeTipoCampo::tcDatHor, "dhRecbto").AsDateTime();
            item->nProt = Leitor.rCampo(TdfeTipoCampo::tcStr, "nProt").AsString();
            item->digVal = Leitor.rCampo(TdfeTipoCampo::tcStr, "digVal").AsString();
            item->cStat = Leitor.rCampo(TdfeTipoCampo::tcInt, "cStat").AsInteger();
            item->xMotivo = Leitor.rCampo(TdfeTipoCampo::tcStr, "xMotivo").AsString();
            item->cMSg = Leitor.rCampo(TdfeTipoCampo::tcInt, "cMsg").AsInteger();
            item->xMsg = Leitor.rCampo(TdfeTipoCampo::tcStr, "xMsg").AsString();
        }
        return true;
    } catch (const std::exception&) {
        // A malformed date, for example, ends up here; fields and items filled before it keep
        // their values.
        return false;
    }
}

} // namespace fisc
