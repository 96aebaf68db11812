// Fixtures of the DAMDFE tests: a road MDF-e of layout 3.00 built in code
// with its protocol and QR code, its events, and a stand-in for the MDF-e
// component the printer reads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/print/FiscFormatoImpressao.h"
#include "fiscal/print/FiscMDFeDAMDFEFR.h"
#include "tests/fiscal/cte/CTeDocumentos.h"

namespace mdfe_teste {

using namespace fisc;
using namespace fisc::mdfe;
using cte_teste::Data;
using cte_teste::Valor;

inline std::string ChaveMDFe(int numero)
{
    // State, CNPJ, date and model repeat what MDFeRodoviario writes in the document, so the two
    // have to change together. The code grows with the number: 123 gives 30000123, still eight
    // digits.
    return MontarChaveAcesso(35, "12345678000195", 1, Data(2024, 3, 15), numero, 1, 30000000 + numero, 58);
}

inline std::unique_ptr<TMDFe> MDFeRodoviario(int numero = 123)
{
    auto m = std::make_unique<TMDFe>();
    const std::string chave = ChaveMDFe(numero);
    m->infMDFe.Id = "MDFe" + chave;
    m->infMDFe.versao = 3.0;
    TIde& ide = m->Ide;
    ide.cUF = 35;
    ide.tpAmb = TdfeTipoAmbiente::taProducao;
    ide.modelo = "58";
    ide.serie = 1;
    ide.nMDF = numero;
    ide.modal = TModalMDFe::moRodoviario;
    ide.dhEmi = Data(2024, 3, 15, 8, 0, 0);
    ide.dhIniViagem = Data(2024, 3, 15, 9, 0, 0);
    ide.UFIni = "SP";
    ide.UFFim = "RJ";
    ide.infMunCarrega.New().xMunCarrega = "SAO PAULO";
    ide.infPercurso.New().UFPer = "MG";
    m->emit.CNPJCPF = "12345678000195";
    m->emit.IE = "111222333444";
    m->emit.xNome = "TRANSPORTADORA TRANDOR LTDA";
    m->emit.enderEmit.xLgr = "RUA DAS FLORES";
    m->emit.enderEmit.nro = "100";
    m->emit.enderEmit.xBairro = "CENTRO";
    m->emit.enderEmit.cMun = 3550308;
    m->emit.enderEmit.xMun = "São Paulo";
    m->emit.enderEmit.UF = "SP";
    // The CEP is a number, so 01001-000 loses its leading zero. Written with the zero, C++ would
    // read the literal as octal.
    m->emit.enderEmit.CEP = 1001000;
    m->emit.enderEmit.fone = "1133334444";
    Trodo& r = m->rodo;
    r.infANTT.RNTRC = "12345678";
    auto& ciot = r.infANTT.infCIOT.New();
    ciot.CIOT = "123456789012";
    ciot.CNPJCPF = "11222333000181";
    // The same field takes a CNPJ of 14 digits here and a CPF of 11 in the next contractor, so
    // both lengths reach the printer.
    r.infANTT.infContratante.New().CNPJCPF = "11222333000181";
    r.infANTT.infContratante.New().CNPJCPF = "52998224725";
    auto& vp = r.infANTT.valePed.disp.New();
    vp.CNPJForn = "11444777000161";
    vp.CNPJPg = "12345678000195";
    vp.nCompra = "VP001";
    vp.vValePed = Valor("85.40");
    // Lower case here, while the transport unit of the CT-e below has the same plate in capitals.
    r.veicTracao.placa = "abc1d23";
    r.veicTracao.UF = "SP";
    r.veicTracao.RENAVAM = "123456789";
    auto& cond = r.veicTracao.condutor.New();
    cond.xNome = "JOAO DA SILVA";
    cond.CPF = "52998224725";
    auto& reb = r.veicReboque.New();
    reb.placa = "DEF4G56";
    reb.UF = "MG";
    reb.RENAVAM = "987654321";
    reb.prop.RNTRC = "87654321";
    auto& mun = m->infDoc.infMunDescarga.New();
    mun.cMunDescarga = 3304557;
    mun.xMunDescarga = "RIO DE JANEIRO";
    auto& cte = mun.infCTe.New();
    cte.chCTe = cte_teste::ChaveCTe(1234);
    auto& u1 = cte.infUnidTransp.New();
    u1.idUnidTransp = "ABC1D23";
    u1.infUnidCarga.New().idUnidCarga = "CONT01";
    u1.infUnidCarga.New().idUnidCarga = "CONT02";
    // u1 is not used after this second New(), so nothing here depends on the first unit staying at
    // its address when the list grows.
    cte.infUnidTransp.New().idUnidTransp = "DEF4G56";
    auto& p = cte.peri.New();
    p.nONU = "1203";
    p.xNomeAE = "GASOLINA";
    p.xClaRisco = "3";
    mun.infNFe.New().chNFe = cte_teste::ChaveNFe(101);
    auto& s = m->seg.New();
    s.respSeg = TRspSegMDFe::rsEmitente;
    s.CNPJCPF = "12345678000195";
    s.xSeg = "SEGURADORA BOA VIAGEM";
    s.CNPJ = "33000167000101";
    s.nApol = "AP-1";
    s.aver.New().nAver = "AV-1";
    s.aver.New().nAver = "AV-2";
    // Totals are written by hand and count the one CT-e and one NF-e added above; another document
    // needs them raised.
    m->tot.qCTe = 1;
    m->tot.qNFe = 1;
    m->tot.cUnid = TUnidMed::uKG;
    m->tot.qCarga = Valor("1200.5");
    m->tot.vCarga = Valor("25000.00");
    m->lacres.New().nLacre = "10";
    m->lacres.New().nLacre = "11";
    // One semicolon stands outside the quotes and one inside, so the text holds both cases for
    // code that treats semicolons specially.
    m->infAdic.infCpl = "Carga conferida; \"Motorista; ajudante\"";
    // tpAmb=1 agrees with taProducao above; the text does not follow a later change of ide.tpAmb.
    m->infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + chave + "&tpAmb=1";
    m->procMDFe.chMDFe = chave;
    m->procMDFe.nProt = "935240000012345";
    m->procMDFe.cStat = 100;
    m->procMDFe.dhRecbto = Data(2024, 3, 15, 8, 1, 2);
    return m;
}

// A closing event of the MDF-e `chave` with its registration.
inline TInfEventoCollectionItem& Encerramento(TEventoMDFe& ev, const std::string& chave,
                                              TdfeTipoAmbiente amb = TdfeTipoAmbiente::taProducao)
{
    auto& item = ev.Evento.New();
    TInfEvento& e = item.InfEvento;
    // 110112 is the closing event, and "01" is nSeqEvento 1 in two digits, where the CT-e events
    // use three.
    e.Id = "ID110112" + chave + "01";
    e.Chave = chave;
    e.tpAmbiente = amb;
    e.TpEvento = TdfeTpEvento::teEncerramento;
    e.nSeqEvento = 1;
    e.VersaoEvento = "3.00";
    e.DataEvento = Data(2024, 3, 16, 18, 0, 0);
    // The protocol that authorised the manifest, the same text MDFeRodoviario sets; the event's
    // own protocol goes in RetInfEvento.
    e.DetEvento.nProt = "935240000012345";
    e.DetEvento.dtEnc = Data(2024, 3, 16);
    // The closing takes place in the unloading city of the fixture: 3304557 begins with the state
    // code 33.
    e.DetEvento.cUF = 33;
    e.DetEvento.cMun = 3304557;
    item.RetInfEvento.cStat = 135;
    item.RetInfEvento.xMotivo = "Evento registrado e vinculado a MDF-e";
    item.RetInfEvento.nProt = "935240000088888";
    item.RetInfEvento.dhRegEvento = Data(2024, 3, 16, 18, 0, 10);
    return item;
}

class OrigemMDFe : public TFiscMDFeOrigemDAMDFE {
public:
    std::vector<std::unique_ptr<TMDFe>> manifestos;
    TEventoMDFe eventos;
    // When false, EventoMDFe() gives null, which is a different case from an event list that is
    // present but empty.
    bool temEventos = true;

    int QuantidadeManifestos() const override { return static_cast<int>(manifestos.size()); }
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // throws as well.
    const TMDFe& Manifesto(int i) const override { return *manifestos.at(static_cast<size_t>(i)); }
    // Points at the member itself, so events added later are seen through it, and it is valid
    // while this object lives.
    const TEventoMDFe* EventoMDFe() const override { return temEventos ? &eventos : nullptr; }
    // Ignores its arguments: state, environment and version lead to the same address.
    std::string GetURLConsulta(int, TdfeTipoAmbiente, double) const override
    {
        return "https://dfe-portal.svrs.rs.gov.br/mdfe/consulta";
    }
};

} // namespace mdfe_teste
