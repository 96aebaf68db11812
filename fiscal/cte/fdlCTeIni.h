// The INI exchange form of a CT-e, CT-e OS or GTV-e: the model of one
// document written as INI text for another program, and INI text read into
// a model. Sections and keys mostly carry the layout's element names;
// repeated groups are numbered sections (ObsCont001, infNF001,
// infUnidCarga001002, InfCteComp01, autXML01, ...); older section names
// (DocAnt001, idDocAnt001001, seg001, infCteComp01, autXML001) are still read.
// The value forms are the fiscal core's (FiscIniValores).
//
// What the form does not carry back: the layout version ([infCTe] versao
// is read, never written: the reader's configured layout is taken); the
// time of day of dhEmi, dhCont, dhSaidaOrig, dhChegadaDest and of the other
// dates written as dates; the groups that are only read (air, water, rail
// and pipeline modals, dangerous goods, the road modal's vehicles, seals,
// drivers and toll vouchers, the CIOT, the flow of compl, the pickup and
// delivery places, ISUF, infCteAnu, refCteAnu); what the form has no key
// for (the multimodal group, infGlobalizado, the issuer's IEST, the toma
// code of toma4, e-mails of other parties than the sender and the CT-e OS
// taker); the tomaICMS group outside layout 3.00; the road occurrences when
// RNTRC is empty; the CT-e OS road group without TAF. The transport and
// cargo units of the n-th paper invoice, NF-e and other document share
// their sections (the first list keeps them and reading gives them to all
// three), and the paper documents of two previous-document groups of one
// issuer share theirs.
#pragma once
#include <string>

#include "common/IniFile.h"
#include "fiscal/cte/fdlCTe.h"
#include "fiscal/cte/fdlConversaoCTe.h"

namespace fisc::cte {

// The INI text of the model. modelo is the configured document model (it
// decides the CT-e OS and GTV-e sections), versao the configured layout.
// Raises EFiscCTeException "CTe Inconsistente para gerar INI. Chave
// Inválida." when infCte.Id holds no valid access key.
std::string GerarCTeIni(const TCTe& cte, TModeloCTe modelo, TVersaoCTe versao);

// What the reader needs of the configuration, and the model and layout the
// INI names (from [ide] mod and [infCTe] versao).
struct TConfIniCTe {
    TVersaoCTe versao = TVersaoCTe::ve400;
    TdfeTipoEmissao tpEmis = TdfeTipoEmissao::teNormal;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taHomologacao;
    TModeloCTe modelo = TModeloCTe::moCTe;
};

// Reads the INI into the model (lists are added to). conf gives the
// defaults and receives the model and layout the INI names. A date or time
// that cannot be read raises std::invalid_argument.
void LerCTeIni(TCTe& cte, const trandor::IniFile& ini, TConfIniCTe& conf);

} // namespace fisc::cte
