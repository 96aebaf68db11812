// The times a document and its events send to the authority are the present
// moment in the zone of the company's state, whatever zone the computer is
// set to: under TZ=UTC and TZ=America/Manaus, for a company in São Paulo
// (-03:00) and one in Manaus (-04:00), the program's clock (the sources of
// the builders, the screens' defaults) reads the state's civil time, and the
// fiscal writers put the state's offset after it, so the moment written is
// the present one.
#include "tests/client/cte/BaseCTeTeste.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "client/cte/uFontesCTe.h"
#include "client/cte/uRelogioFiscal.h"
#include "client/shell/uDmEmpresas.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/core/FiscTimeZone.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

// The computer's zone for the lifetime of the object.
class FusoDoComputador {
public:
    explicit FusoDoComputador(const char* tz)
    {
        if (const char* a = std::getenv("TZ"))
            antes_ = a;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~FusoDoComputador()
    {
        if (antes_)
            setenv("TZ", antes_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> antes_;
};

// Seconds since the epoch of a civil time read with its offset ("-03:00").
long long Instante(const trandor::DateTime& civil, int minutosDoFuso)
{
    std::tm t{};
    t.tm_year = civil.date.year - 1900;
    t.tm_mon = civil.date.month - 1;
    t.tm_mday = civil.date.day;
    t.tm_hour = civil.time.hour;
    t.tm_min = civil.time.minute;
    t.tm_sec = civil.time.second;
    return static_cast<long long>(timegm(&t)) - minutosDoFuso * 60LL;
}

long long Agora()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class RelogioDaEmpresa : public BaseCTeTeste {
protected:
    // The company's only address in the municipality of that IBGE code.
    void enderecoEm(int codMunicipio)
    {
        executa("DELETE FROM ENDERECO WHERE EMPRESAS_ID = " + std::to_string(EmpresaId));
        executa("INSERT INTO ENDERECO (ENDERECO_ID, EMPRESAS_ID, STATUS, LOGRADOURO, NUMERO, BAIRRO, CEP, "
                "MUNICIPIOS_ID) VALUES (0, " + std::to_string(EmpresaId) +
                ", 'S', 'Rua A', '1', 'Centro', '01001000', (SELECT FIRST 1 MUNICIPIOS_ID FROM MUNICIPIOS "
                "WHERE COD_MUNICIPIO = " + std::to_string(codMunicipio) + "))");
    }
};

} // namespace

TEST_F(RelogioDaEmpresa, HoraDoEstadoDaEmpresaSejaQualForOFusoDoComputador)
{
    struct Estado {
        const char* uf;
        int codMunicipio;
        const char* fuso;
        int minutos;
    };
    const Estado estados[] = {{"SP", 3550308, "-03:00", -180}, {"AM", 1302603, "-04:00", -240}};
    fisc::TTimeZoneConf antes = fisc::TimeZoneConfProcesso();
    for (const Estado& e : estados) {
        enderecoEm(e.codMunicipio);
        ASSERT_TRUE(fDmEmpresas->LoadEmpSel());
        for (const char* tz : {"UTC", "America/Manaus"}) {
            SCOPED_TRACE(std::string(e.uf) + " sob TZ=" + tz);
            FusoDoComputador fuso(tz);
            TFontesCTeServidor fontes;
            struct Relogio {
                const char* nome;
                trandor::DateTime lido;
            };
            const auto [dia, hora] = AgoraDaEmpresaNaTela();
            const Relogio relogios[] = {
                {"as fontes dos documentos e eventos", fontes.Agora()},
                {"o relógio da empresa", AgoraDaEmpresa()},
                {"o relógio do estado", AgoraNoEstado(e.uf)},
                {"o padrão das telas",
                 trandor::DateTime{{dia.year(), dia.month(), dia.day()}, {hora.hour(), hora.minute(), hora.second()}}},
            };
            for (const Relogio& r : relogios)
                EXPECT_LE(std::llabs(Instante(r.lido, e.minutos) - Agora()), 5) << r.nome << ": " << r.lido.formatIso();

            // An event of that moment, written as the program writes it: the
            // state's offset after the state's time, the present moment.
            fisc::TTimeZoneConf pcn;
            pcn.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
            fisc::DefinirTimeZoneConfProcesso(pcn);
            fisc::cte::TEventoCTe evento;
            evento.Versao = "4.00";
            auto& ev = evento.Evento.New().InfEvento;
            ev.chCTe = cte_teste::ChaveCTe(77);
            ev.CNPJ = "12345678000195";
            ev.dhEvento = fontes.Agora();
            ev.tpEvento = fisc::TdfeTpEvento::teCancelamento;
            ev.nSeqEvento = 1;
            ev.SetcOrgao(e.uf == std::string("SP") ? 35 : 13);
            ev.detEvento.nProt = "135240000000001";
            ev.detEvento.xJust = "Cancelado por erro de digitação";
            ASSERT_TRUE(evento.GerarXML());
            const std::string xml = evento.Gerador.ArquivoFormatoXML;
            const auto i = xml.find("<dhEvento>");
            ASSERT_NE(i, std::string::npos) << xml;
            const std::string dh = xml.substr(i + 10, 25);
            EXPECT_EQ(dh.substr(19), e.fuso) << dh;
            const auto lido = trandor::DateTime::parseIso(dh.substr(0, 19));
            ASSERT_TRUE(lido.has_value()) << dh;
            EXPECT_LE(std::llabs(Instante(*lido, e.minutos) - Agora()), 5) << dh;
        }
    }
    fisc::DefinirTimeZoneConfProcesso(antes);
}
