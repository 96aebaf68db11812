// Fixtures of the print tests: CT-e and CT-e OS documents built in code with
// their protocol and QR code, the events and the voiding, and the folder of
// the shipped templates.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlInutCTe.h"
#include "fiscal/print/FiscCTeDACTEFR.h"
#include "fiscal/print/FiscFormatoImpressao.h"
#include "tests/fiscal/cte/CTeDocumentos.h"

namespace impressao_teste {

using namespace fisc;
using namespace fisc::cte;
using cte_teste::Data;
using cte_teste::Valor;

// The build must define TRANDOR_SOURCE_DIR as the root of the source tree; the path is joined to
// it, not to the directory the tests run in.
inline std::filesystem::path Modelos() { return std::filesystem::path(TRANDOR_SOURCE_DIR) / "fiscal/print/Report"; }
inline std::string Modelo(const char* nome) { return (Modelos() / nome).string(); }

inline std::string QrCode(const std::string& chave)
{
    return "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + chave + "&tpAmb=2";
}

// An authorised CT-e (or CT-e OS) with its key, protocol and QR code.
inline void Autorizar(TCTe& cte, int numero)
{
    // The key takes its model from cte.ide.modelo, so the document has to be filled before it is
    // authorised; called earlier, the key would carry whatever model the empty document has.
    const std::string chave = cte_teste::ChaveCTe(numero, cte.ide.modelo);
    cte.ide.nCT = numero;
    cte.infCTe.Id = "CTe" + chave;
    cte.infCTeSupl.qrCodCTe = QrCode(chave);
    // The bare key, without the "CTe" prefix that the Id carries.
    cte.procCTe.chCTe = chave;
    cte.procCTe.nProt = "135240000012345";
    cte.procCTe.cStat = 100;
    cte.procCTe.xMotivo = "Autorizado o uso do CT-e";
    cte.procCTe.dhRecbto = Data(2024, 3, 15, 10, 31, 5);
}

// The normal road CT-e a driver carries: NF-e, vehicles, seals, driver, insurance.
inline void PreencherRodoviario(TCTe& c, int numero = 1234)
{
    TCTe* cte = &c;
    cte_teste::PreencherRodoviarioNormal(*cte, 4.0);
    cte_teste::PreencherOpcionais(*cte);
    // Set after the two shared fillers, so production holds whatever environment they left.
    cte->ide.tpAmb = TdfeTipoAmbiente::taProducao;
    TRodo& r = cte->infCTeNorm.rodo;
    r.lota = TcteLotacao::ltSim;
    r.dPrev = Data(2024, 3, 18);
    r.lacRodo.New().nLacre = "001";
    r.lacRodo.New().nLacre = "002";
    auto& v = r.veic.New();
    v.placa = "ABC1D23";
    v.UF = "SP";
    v.tpVeic = TcteTipoVeiculo::tvTracao;
    auto& m = r.moto.New();
    m.xNome = "JOAO DA SILVA";
    m.CPF = "52998224725";
    auto& s = cte->infCTeNorm.seg.New();
    s.respSeg = TcteRspSeg::rsEmitenteCTe;
    s.xSeg = "SEGURADORA BOA VIAGEM";
    s.nApol = "AP-2024-001";
    s.nAver = "AV-778899";
    Autorizar(*cte, numero);
}

inline std::unique_ptr<TCTe> CTeRodoviario(int numero = 1234)
{
    auto cte = std::make_unique<TCTe>();
    PreencherRodoviario(*cte, numero);
    return cte;
}

// A CT-e of the component, filled as a road CT-e.
inline TCTe& NovoConhecimento(TFiscCTe& componente, int numero)
{
    // The component's list holds the document, so the reference must not be used after the
    // component is gone.
    TCTe& cte = componente.Conhecimentos().Add()->CTe();
    PreencherRodoviario(cte, numero);
    return cte;
}

inline std::unique_ptr<TCTe> CTeOS(int numero = 55)
{
    auto cte = std::make_unique<TCTe>();
    cte_teste::PreencherCTeOS(*cte, 4.0);
    cte->ide.tpAmb = TdfeTipoAmbiente::taProducao;
    Autorizar(*cte, numero);
    return cte;
}

// An event of the CT-e `chave` with its registration.
inline TInfEventoCollectionItem& NovoEvento(TEventoCTe& ev, TdfeTpEvento tipo, const std::string& chave,
                                            TdfeTipoAmbiente amb = TdfeTipoAmbiente::taProducao)
{
    // Each call appends another event. Two calls with the same type and key give the same Id,
    // since the sequence stays at 1.
    auto& e = ev.Evento.New();
    e.InfEvento.tpEvento = tipo;
    e.InfEvento.chCTe = chave;
    e.InfEvento.tpAmb = amb;
    e.InfEvento.nSeqEvento = 1;
    e.InfEvento.versaoEvento = "4.00";
    e.InfEvento.dhEvento = Data(2024, 3, 16, 14, 0, 0);
    // Built after tpEvento is set. The closing "001" is nSeqEvento 1 in three digits, so a test
    // that changes the sequence has to rebuild the Id too.
    e.InfEvento.Id = "ID" + e.InfEvento.TipoEvento() + chave + "001";
    e.RetInfEvento.cStat = 135;
    e.RetInfEvento.xMotivo = "Evento registrado e vinculado a CT-e";
    e.RetInfEvento.nProt = "135240000099999";
    e.RetInfEvento.dhRegEvento = Data(2024, 3, 16, 14, 0, 30);
    return e;
}

// Fills just the answer half, RetInutCTe; the rest of inut stays as the caller left it.
inline void Inutilizacao(TinutCTe& inut, TdfeTipoAmbiente amb)
{
    TRetInutCTe& r = inut.RetInutCTe;
    // A literal that repeats the fields below: 35, 24, 12345678000195, 57, 001, 000000100 and
    // 000000110 are the state, year, CNPJ, model, series, first and last number. Changing one of
    // those means changing it here as well.
    r.Id = "ID35241234567800019557001000000100000000110";
    r.tpAmb = amb;
    r.verAplic = "SVRS202403";
    r.cStat = 102;
    r.xMotivo = "Inutilizacao de numero homologado";
    r.xJust = "Falha no sistema de emissao";
    r.cUF = 35;
    r.ano = 24;
    r.CNPJ = "12345678000195";
    r.Modelo = 57;
    r.Serie = 1;
    r.nCTIni = 100;
    r.nCTFin = 110;
    r.dhRecbto = Data(2024, 3, 20, 9, 15, 0);
    r.nProt = "135240000077777";
    r.versao = "4.00";
}

} // namespace impressao_teste
