/*
 * Lists the trip legs of a company and opens one of them by key. The list comes from the engine's
 * declaration, whose SQL reserves null columns for the addresses and the elapsed time; ContViagens
 * then fills them row by row from a map of addresses and from TempoDecorrido. The detail shares
 * the same columns and joins but goes without the computed ones. The declaration is built on first
 * use, which the registration at program start triggers.
 */
#include "server/services/uSMContViagens.h"

#include <map>

#include "common/DateTime.h"
#include "common/uFuncoes.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Field;
using platform::dataset::Value;
using platform::firebird::Query;

namespace {

// The columns are kept apart from the joins so that the list can put extra columns between the
// two; neither half is a complete statement alone.
const char* const kTrecho =
    "SELECT CV.*, V.DESCRICAO AS VEICULO, M.NOME AS MOTORISTA, DP.DESCRICAO AS PARTIDA, DC.DESCRICAO AS CHEGADA,"
    " MV.DESCRICAO AS MOTIVO";
const char* const kJuncoes =
    " FROM CONT_VIAGENS CV"
    " LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = CV.VEICULOSASSOC_ID"
    " LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = CV.MOTORISTAS_ID"
    " LEFT JOIN DESTINOS DP ON DP.DESTINOS_ID = CV.DESTINOS_PARTIDA_ID"
    " LEFT JOIN DESTINOS DC ON DC.DESTINOS_ID = CV.DESTINOS_CHEGADA_ID"
    " LEFT JOIN MOTIVOS_VIAGENS MV ON MV.MOTIVOS_VIAGENS_ID = CV.MOTIVOS_VIAGENS_ID";

// A destination's address as one text: street, number, complement, district
// - municipality - state - country; a part that is missing is left out with
// its separator.
std::string EnderecoDe(Dataset& d)
{
    std::string r;
    // The separator belongs to the part being added and is written only after earlier text. With
    // street "Rua A", number "10", no district and municipality "Santos" the result is "Rua A, 10
    // - Santos"; with the municipality alone it is just "Santos".
    auto parte = [&](const char* campo, const char* separador) {
        const std::string v = AparaTexto(d.fieldByName(campo).asString());
        if (v.empty()) return;
        if (!r.empty()) r += separador;
        r += v;
    };
    parte("ENDERECO", ", ");
    parte("NUMERO", ", ");
    parte("COMPLEMENTO", ", ");
    parte("BAIRRO", ", ");
    parte("NOME_MUNICIPIO", " - ");
    parte("UF", " - ");
    parte("NOME_PAIS", " - ");
    return r;
}

} // namespace

std::string TempoDecorrido(const Field& dataPartida, const Field& horaPartida, const Field& dataChegada,
                           const Field& horaChegada)
{
    if (dataPartida.isNull() || horaPartida.isNull() || dataChegada.isNull() || horaChegada.isNull()) return {};
    auto segundos = [](const Field& data, const Field& hora) {
        const trandor::Time t = hora.asDateTime().time;
        // Date and time become one count of seconds, so a trip past midnight needs no special
        // case: leaving at 22:30:00 and arriving the next day at 01:15:30 gives 86400 + 4530 -
        // 81000 = 9930 seconds, shown as "02:45:30".
        return data.asDate().serial() * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    };
    int64_t s = segundos(dataChegada, horaChegada) - segundos(dataPartida, horaPartida);
    const bool negativo = s < 0;
    // The sign is taken off first because dois pads a number that is not negative; an arrival ten
    // minutes before the departure gives "-00:10:00".
    if (negativo) s = -s;
    auto dois = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return (negativo ? "-" : "") + dois(s / 3600) + ":" + dois(s / 60 % 60) + ":" + dois(s % 60);
}

const DeclaracaoCadastro& TfSMContViagens::DeclaracaoContViagens()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMContViagens";
        d.area = "ContViagens";
        d.tabela = "CONT_VIAGENS";
        d.chave = "CONT_VIAGENS_ID";
        d.alias = "CV";
        d.colunaEmpresa = "EMPRESAS_ID";
        // The null casts give the three computed columns a type and a length in the result.
        // ContViagens looks them up by these names to fill them, so they must stay in this list.
        d.sqlLista = std::string(kTrecho) +
                     ", CAST(NULL AS VARCHAR(600)) AS ENDERECO_ORIGEM, CAST(NULL AS VARCHAR(600)) AS ENDERECO_DESTINO,"
                     " CAST(NULL AS VARCHAR(20)) AS TEMPO_DECORRIDO" +
                     kJuncoes + " WHERE CV.EMPRESAS_ID = :EMPRESAS_ID";
        d.ordem = "CV.CONT_VIAGENS_ID";
        return d;
    }();
    return d;
}

TfSMContViagens::TfSMContViagens() : TfSMCadastro(DeclaracaoContViagens()) {}

JsonText TfSMContViagens::ContViagens(int AEmp_Cod)
{
    Dataset ds = AbreLista(AEmp_Cod, std::nullopt);
    // The company's destination addresses, once.
    Query q(FDTransaction(), "SELECT D.DESTINOS_ID, D.ENDERECO, D.NUMERO, D.COMPLEMENTO, D.BAIRRO, M.NOME_MUNICIPIO,"
                             " UF.UF, P.NOME_PAIS FROM DESTINOS D"
                             " LEFT JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = D.MUNICIPIOS_ID"
                             " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
                             " LEFT JOIN PAISES P ON P.PAISES_ID = D.PAISES_ID WHERE D.EMPRESAS_ID = :EMPRESA");
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    Dataset destinos = q.open("FDQueryDestinos");
    std::map<int64_t, std::string> enderecos;
    for (destinos.first(); !destinos.eof(); destinos.next())
        enderecos[destinos.fieldByName("DESTINOS_ID").asInteger()] = EnderecoDe(destinos);
    auto endereco = [&](const char* campo) -> Value {
        // A leg whose destination is not among those of this company gets an empty Value, while a
        // known destination without any address part gets an empty text.
        auto it = enderecos.find(ds.fieldByName(campo).asInteger());
        return it == enderecos.end() ? Value{} : Value{it->second};
    };
    for (ds.first(); !ds.eof(); ds.next()) {
        ds.edit();
        ds.fieldByName("ENDERECO_ORIGEM").setValue(endereco("DESTINOS_PARTIDA_ID"));
        ds.fieldByName("ENDERECO_DESTINO").setValue(endereco("DESTINOS_CHEGADA_ID"));
        ds.fieldByName("TEMPO_DECORRIDO")
            .setValue(Value{TempoDecorrido(ds.fieldByName("DATA_PARTIDA"), ds.fieldByName("HORA_PARTIDA"),
                                           ds.fieldByName("DATA_CHEGADA"), ds.fieldByName("HORA_CHEGADA"))});
        ds.post();
    }
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMContViagens::ContViagens_Detalhes(int AEmp_Cod, int AContViagens_Id)
{
    // Both the company and the key must match, so a leg of another company is not returned even
    // when its key is given.
    Query q(FDTransaction(), std::string(kTrecho) + kJuncoes + " WHERE CV.EMPRESAS_ID = :EMPRESA AND CV.CONT_VIAGENS_ID = :ID");
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    q.set("ID", Value{int64_t{AContViagens_Id}});
    Dataset ds = q.open("FDQueryContViagens");
    return JsonText{platform::dataset::toJson(ds)};
}

namespace {
const bool registrado = [] {
    const auto& d = TfSMContViagens::DeclaracaoContViagens();
    RegistraCadastro<TfSMContViagens>(d);
    // The list with the computed columns, the detail without them.
    RegistraMetodos<TfSMContViagens> metodos(d.classe, [](auto& m) {
        m("ContViagens", &TfSMContViagens::ContViagens);
        m("ContViagens_Detalhes", &TfSMContViagens::ContViagens_Detalhes);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
