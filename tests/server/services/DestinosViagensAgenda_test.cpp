// Destinations (and the destination a party gets from its principal
// address), trip legs with their addresses and elapsed time, and the agenda's
// saves of an array of events or of one event row, a series deleted with its
// deleted and changed occurrences, and a reminder dismissed only in its
// company, over REST.
#include "tests/server/services/ApoioCadastros.h"

namespace trandor::test {
namespace {

// Drives the destination, trip and agenda services through their REST routes, then checks by SQL
// what was really stored, since a 200 or a true answer alone does not prove a row was written. The
// tests work in companies they make with novaEmpresa, so counts filtered by EMPRESAS_ID see only
// the rows of that test. Order matters in the trip test: a client is posted first, ChecaDestinos
// then makes its destination, and the legs refer to that destination by key.
class DestinosTeste : public CadastrosTeste {
protected:
    // (a company keeps each code once: a second client of one company gives its own)
    static int64_t cliente(int64_t empresa, const std::string& nome, const Json& enderecos, int codigo = 7)
    {
        Json corpo{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", empresa}, {"NOME", nome}, {"ID_INTERNO", codigo},
                   {"TIPO_PESSOA", "J"}, {"CNPJ", cnpjUnico()}, {"Enderecos", enderecos}};
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks return without a value and
        // cannot stand in a function that returns the key.
        EXPECT_EQ(post(base("TfSMClientes") + "Clientes", corpo), 200);
        // The new key is read back as the highest of the company, so this must run right after the
        // post, before another client of that company is added.
        return inteiro("SELECT MAX(CLIENTES_ID) FROM CLIENTES WHERE EMPRESAS_ID = ?", {empresa});
    }
    static int64_t destinos(int64_t empresa, int64_t cli)
    {
        return inteiro("SELECT COUNT(*) FROM DESTINOS WHERE EMPRESAS_ID = ? AND CLIENTES_ID = ?", {empresa, cli});
    }
    static Json checa(int64_t empresa, int64_t cli, const std::string& tipo)
    {
        // The kind goes into the path as given, so its upper and lower case reach the server
        // unchanged.
        return get(base("TfSMDestinos") + "ChecaDestinos/" + std::to_string(empresa) + "/" + std::to_string(cli) + "/" + tipo);
    }
};

TEST_F(DestinosTeste, APartyGetsTheDestinationsOfItsPrincipalAddresses)
{
    const int64_t emp = novaEmpresa();
    // Both addresses are of the principal kind, so this one client must yield two destinations.
    const int64_t dois = cliente(emp, "Dois Enderecos",
                                 Json::array({endereco("Rua Um", principal()), endereco("Rua Dois", principal())}));
    EXPECT_EQ(checa(emp, dois, "cliente"), Json::parse(R"({"result":[true]})"));  // the kind in lower case finds nobody
    EXPECT_EQ(destinos(emp, dois), 0);
    EXPECT_EQ(checa(emp, dois, "Cliente"), Json::parse(R"({"result":[true]})"));
    EXPECT_EQ(destinos(emp, dois), 2);
    checa(emp, dois, "Cliente");  // already has one: nothing more
    EXPECT_EQ(destinos(emp, dois), 2);
    // There is no ORDER BY, so either of the two rows may answer; the expected text joins the
    // client's code 7 and its name and holds nothing of the street.
    EXPECT_EQ(texto("SELECT FIRST 1 DESCRICAO FROM DESTINOS WHERE CLIENTES_ID = ?", {dois}), "7 - Dois Enderecos");

    const int64_t sem = cliente(emp, "Sem Endereco", Json::array(), 8);
    checa(emp, sem, "Cliente");
    // A client with no address still gets one destination, with the address left blank.
    EXPECT_EQ(destinos(emp, sem), 1);
    // COALESCE lets the check pass whether the blank address is stored as null or as an empty
    // string.
    EXPECT_EQ(texto("SELECT COALESCE(ENDERECO, '') FROM DESTINOS WHERE CLIENTES_ID = ?", {sem}), "");

    Json lista = get(base("TfSMDestinos") + "Destinos/" + std::to_string(emp));
    // Two destinations of the first client plus one of the second; the fatal check keeps the
    // indexing below from running on a shorter list.
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0]["CLI_FOR_OUTROS_TXT"], "Cliente");
    EXPECT_EQ(lista[0]["COD_NOME"], "7 - Dois Enderecos");
}

TEST_F(DestinosTeste, TripLegsWithAddressesAndElapsedTime)
{
    const int64_t emp = novaEmpresa();
    const int64_t c = cliente(emp, "Origem", Json::array({endereco("Rua A", principal())}));
    checa(emp, c, "Cliente");
    const int64_t origem = inteiro("SELECT DESTINOS_ID FROM DESTINOS WHERE CLIENTES_ID = ?", {c});
    // A destination posted directly, with no client behind it. It is newer than the origin, so the
    // MAX below finds it.
    ASSERT_EQ(post(base("TfSMDestinos") + "Destinos",
                   Json{{"DESTINOS_ID", 0}, {"EMPRESAS_ID", emp}, {"DESCRICAO", "Porto"}, {"ENDERECO", "Av. do Porto"},
                        {"NUMERO", "1"}, {"BAIRRO", "Cais"}, {"MUNICIPIOS_ID", 1}}),
              200);
    const int64_t destino = inteiro("SELECT MAX(DESTINOS_ID) FROM DESTINOS WHERE EMPRESAS_ID = ?", {emp});

    struct Caso { std::string dp, hp, dc, hc, tempo; };
    // Hours run on past a day instead of wrapping: 08:00:00 to 10:30:15 the next day is 24 h +
    // 2:30:15 = 26:30:15, and five days plus three hours is 120 + 3 = 123:00:00. A leg with no
    // arrival has an empty time.
    const Caso casos[] = {
        {"01/12/2026", "08:00:00", "02/12/2026", "10:30:15", "26:30:15"},
        {"01/12/2026", "01:00:00", "06/12/2026", "04:00:00", "123:00:00"},
        {"01/12/2026", "08:00:00", "", "", ""},
    };
    for (const Caso& k : casos) {
        Json corpo{{"CONT_VIAGENS_ID", 0}, {"EMPRESAS_ID", emp}, {"DESTINOS_PARTIDA_ID", origem},
                   {"DESTINOS_CHEGADA_ID", destino}, {"DATA_PARTIDA", k.dp}, {"HORA_PARTIDA", k.hp},
                   {"KM_PARTIDA", 10000}, {"KM_CHEGADA", 10500}};
        // For a leg still under way the arrival fields are left out of the body, not sent as empty
        // strings.
        if (!k.dc.empty()) {
            corpo["DATA_CHEGADA"] = k.dc;
            corpo["HORA_CHEGADA"] = k.hc;
        }
        ASSERT_EQ(post(base("TfSMContViagens") + "ContViagens", corpo), 200);
    }
    Json lista = get(base("TfSMContViagens") + "ContViagens/" + std::to_string(emp));
    ASSERT_EQ(lista.size(), 3u);
    // Relies on the list giving the legs in the order they were posted; the index printed on
    // failure tells which case broke.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lista[i]["TEMPO_DECORRIDO"], casos[i].tempo) << i;
    // rfind from position 0 equal to 0 is a "starts with" test: street, number and district are
    // checked, what follows the dash is not.
    EXPECT_EQ(lista[0]["ENDERECO_DESTINO"].get<std::string>().rfind("Av. do Porto, 1, Cais - ", 0), 0u)
        << lista[0]["ENDERECO_DESTINO"];
    EXPECT_EQ(lista[0]["PARTIDA"], "7 - Origem");

    const int64_t id = lista[0]["CONT_VIAGENS_ID"];
    Json det = get(base("TfSMContViagens") + "ContViagens_Detalhes/" + std::to_string(emp) + "/" + std::to_string(id));
    ASSERT_EQ(det.size(), 1u);
    // Elapsed time and the joined address belong to the list's answer only; the detail row must
    // not carry them.
    EXPECT_FALSE(det[0].contains("TEMPO_DECORRIDO"));
    EXPECT_FALSE(det[0].contains("ENDERECO_ORIGEM"));
}

TEST_F(DestinosTeste, AgendaSavesAnArrayOfEventsOrOneEventRow)
{
    const int64_t emp = novaEmpresa();
    const std::string ag = base("TfSMAgenda") + "Agenda";
    // The key -1 marks a new event, as 0 does for the single row further down. The event has no
    // company of its own here; it takes the one of the enclosing body.
    ASSERT_EQ(post(ag, Json{{"EMPRESAS_ID", emp}, {"Eventos", Json::array({Json{{"AGENDA_EVENTOS_ID", -1}, {"DESCRICAO", "Revisão"}}})}}),
              200);
    const int64_t id = inteiro("SELECT MAX(AGENDA_EVENTOS_ID) FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {emp});
    // The same body shape by PUT: one existing event changed, one new added, in one transaction.
    Json corpo{{"EMPRESAS_ID", emp},
               {"Eventos", Json::array({Json{{"AGENDA_EVENTOS_ID", id}, {"DESCRICAO", "Revisão do freio"}},
                                        Json{{"AGENDA_EVENTOS_ID", -1}, {"DESCRICAO", "Licenciamento"}}})}};
    ASSERT_EQ(put(ag + "/1", corpo), 200);
    // Two, not three: the event sent with its key was changed in place and only the -1 one was
    // added.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {emp}), 2);
    EXPECT_EQ(texto("SELECT DESCRICAO FROM AGENDA_EVENTOS WHERE AGENDA_EVENTOS_ID = ?", {id}), "Revisão do freio");

    // The scheduler's screen sends one event as the body.
    ASSERT_EQ(post(ag, Json{{"AGENDA_EVENTOS_ID", 0}, {"EMPRESAS_ID", emp}, {"DESCRICAO", "Seguro"}}), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {emp}), 3);
    // Neither an array nor an event: nothing stored.
    ASSERT_EQ(post(ag, Json{{"EMPRESAS_ID", emp}, {"X", 1}}), 200);
    // The answer is still 200, so only the unchanged count shows that nothing was stored.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {emp}), 3);
    // An event with a key of another company is added to this one, never changes the other's.
    const int64_t outra = novaEmpresa();
    // The array is named E here, not Eventos, and its event is still saved.
    ASSERT_EQ(post(ag, Json{{"EMPRESAS_ID", outra}, {"E", Json::array({Json{{"AGENDA_EVENTOS_ID", id}, {"DESCRICAO", "Invasão"}}})}}),
              200);
    EXPECT_EQ(texto("SELECT DESCRICAO FROM AGENDA_EVENTOS WHERE AGENDA_EVENTOS_ID = ?", {id}), "Revisão do freio");
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {outra}), 1);
}

TEST_F(DestinosTeste, AgendaSeriesGoesWithItsOccurrencesAndRemindersStayInTheirCompany)
{
    const int64_t emp = novaEmpresa(), outra = novaEmpresa();
    const std::string ag = base("TfSMAgenda") + "Agenda";
    // Works on a copy of the fields, forces key 0 and the given company, and returns the new row's
    // key as the highest of that company.
    auto novo = [&](int64_t empresa, const Json& campos) {
        Json e = campos;
        e["AGENDA_EVENTOS_ID"] = 0;
        e["EMPRESAS_ID"] = empresa;
        EXPECT_EQ(post(ag, e), 200);
        return inteiro("SELECT MAX(AGENDA_EVENTOS_ID) FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {empresa});
    };
    const int64_t serie = novo(emp, {{"DESCRICAO", "Ronda"}, {"TIPO_EVENTO", 1}, {"MIN_ANTES_LEMBRETE", 15},
                                     {"DATA_LEMBRETE", "01/03/2027 08:45:00"}});
    novo(emp, {{"TIPO_EVENTO", 4}, {"ID_PARENTE", serie}, {"INDEX_RECORRENCIA", 2}});
    novo(emp, {{"TIPO_EVENTO", 3}, {"ID_PARENTE", serie}, {"INDEX_RECORRENCIA", 4}});
    // Has no ID_PARENTE, so it must outlive the series.
    const int64_t avulso = novo(emp, {{"DESCRICAO", "Visita"}});
    // another company's rows that name the same parent are not this series
    const int64_t alheio = novo(outra, {{"TIPO_EVENTO", 3}, {"ID_PARENTE", serie}, {"INDEX_RECORRENCIA", 1}});

    // The next reminder moment, or none (0); never for an event of another company.
    const std::string dispensa = base("TfSMAgenda") + "DispensaLembrete/";
    // Read day first: 2 March 2027, one day after the reminder the series was posted with.
    const auto amanha = trandor::DateTime::fromBr("02/03/2027 08:45:00");
    char serial[40];
    // Ten decimals, where std::to_string would keep six: lembrete compares the stored moment for
    // equality, so the value must survive the trip through the URL.
    std::snprintf(serial, sizeof serial, "%.10f", amanha.serial());
    const Json sim{{"result", {true}}}, nao{{"result", {false}}};
    auto lembrete = [&](const trandor::DateTime& d) {
        return inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE AGENDA_EVENTOS_ID = ? AND DATA_LEMBRETE = ?",
                       {serie, platform::dataset::Value{d}});
    };
    EXPECT_EQ(get(dispensa + std::to_string(emp) + "/" + std::to_string(serie) + "/" + serial), sim);
    EXPECT_EQ(lembrete(amanha), 1);
    // The 0 would clear the reminder if the company were not checked; the next line proves the
    // moment is still there.
    EXPECT_EQ(get(dispensa + std::to_string(outra) + "/" + std::to_string(serie) + "/0"), nao);
    EXPECT_EQ(lembrete(amanha), 1);
    EXPECT_EQ(get(dispensa + std::to_string(emp) + "/" + std::to_string(serie) + "/0"), sim);
    // Tested with IS NULL, as an equality in SQL never matches a null.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE AGENDA_EVENTOS_ID = ? AND DATA_LEMBRETE IS NULL", {serie}), 1);

    // Deleting the series by another company's key deletes nothing; by its own, its rows go with it.
    EXPECT_EQ(del(ag + "/" + std::to_string(outra) + "/" + std::to_string(serie)), 404);
    // The series, its two occurrences and the single visit are all still there: 4.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {emp}), 4);
    EXPECT_EQ(del(ag + "/" + std::to_string(emp) + "/" + std::to_string(serie)), 200);
    // 4 less the series and its two occurrences leaves 1, the visit.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {emp}), 1);
    EXPECT_EQ(inteiro("SELECT AGENDA_EVENTOS_ID FROM AGENDA_EVENTOS WHERE EMPRESAS_ID = ?", {emp}), avulso);
    // The other company's row names the deleted series as parent and still stays, so the delete of
    // occurrences is bound by company as well as by parent.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM AGENDA_EVENTOS WHERE AGENDA_EVENTOS_ID = ?", {alheio}), 1);
}

} // namespace
} // namespace trandor::test
