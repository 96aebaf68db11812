// The INI exchange form of an MDF-e: one model written as INI text, and INI
// text (or an INI file) read into a model. Sections and keys are those
// another program writes or reads; repeated groups are numbered sections
// (CARR001, DESC001, infCTe001001, …). What the form does not carry: the
// time of day of dhEmi and dhIniViagem (dates only), the protocol (written,
// not read), the environment, and the paper documents of layout 1.00; the
// transport units, seals and dangerous goods of a municipality's CT-e, NF-e
// and MDF-e of one number share their sections.
#pragma once
#include <string>

#include "common/IniFile.h"
#include "fiscal/mdfe/fdlMDFe.h"

namespace fisc::mdfe {

// The model's INI text. Raises EFiscMDFeException "MDFe Inconsistente para
// gerar INI. Chave Inválida." when infMDFe.Id holds no valid access key (the
// XML must have been written or read first).
std::string GerarMDFeIni(const TMDFe& m);

// Reads INI text into the model (its lists are added to, not emptied).
// versaoPadrao is the layout taken when [infMDFe] has no versao, and
// tpEmisPadrao the emission form when [ide] has no tpEmis; nothing outside
// the model changes. Raises "String INI informada não é válida." for a text
// that is no INI text.
void LerMDFeIniTexto(TMDFe& m, const std::string& texto, double versaoPadrao = 3.0,
                     TdfeTipoEmissao tpEmisPadrao = TdfeTipoEmissao::teNormal);
// The same from an INI file; "Arquivo: <nome> não encontrado." when it does not exist.
void LerMDFeIniArquivo(TMDFe& m, const std::string& caminho, double versaoPadrao = 3.0,
                       TdfeTipoEmissao tpEmisPadrao = TdfeTipoEmissao::teNormal);

// The payments of the transport operation from the sections infPag001…,
// Comp001001…, infPrazo001001… and infBanc001… (the road modal's and the
// payment events' INI), added to lista.
void LerInfPagIni(const trandor::IniFile& ini, TinfPagCollection& lista);

} // namespace fisc::mdfe
