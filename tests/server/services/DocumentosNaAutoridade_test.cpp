// Documents stay what the authority holds, and two clerks never undo each
// other's work: the refusals of the document engine for a document whose
// number row says the authority holds it (or its number is reserved for a
// send), the row version every detail answer carries and every save must
// send back, and the number pools acting only on the caller's company's
// documents with their own letters. Each rule is walked over every class the
// server publishes (the document declarations, the registered tables, the
// pool classes), against the real server.
#include "ApoioCadastros.h"

#include "common/uSituacaoDocumento.h"
#include "platform/firebird/Catalog.h"
#include "server/core/RegistroClasses.h"
#include "server/services/uSMCadastro.h"
#include "server/services/uSMDocumento.h"
#include "server/services/uSMNumeracao.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>

using namespace trandor::test;
using platform::dataset::Value;
using trandor::server::DeclaracaoDocumento;
using trandor::server::GrupoDocumento;

namespace {

bool comeca(const std::string& s, const std::string& p)
{
    return s.size() >= p.size() && std::equal(p.begin(), p.end(), s.begin());
}
bool termina(const std::string& s, const std::string& p)
{
    return s.size() >= p.size() && std::equal(p.rbegin(), p.rend(), s.rbegin());
}

std::set<std::string> metodosDe(const std::string& classe)
{
    std::set<std::string> nomes;
    for (const auto& m : trandor::server::RegistroClasses::instancia().metodos(classe))
        nomes.insert(m.nome);
    return nomes;
}

// The REST names of a class that saves and details a record: Update<X>,
// Accept<X> and <X>_Detalhes published together give <X>.
std::optional<std::string> recursoDe(const std::string& classe)
{
    const auto nomes = metodosDe(classe);
    for (const auto& n : nomes)
        if (comeca(n, "Accept")) {
            const std::string x = n.substr(6);
            if (nomes.count("Update" + x) && nomes.count(x + "_Detalhes"))
                return x;
        }
    return std::nullopt;
}

// Parts of column names that hold codes with rules of their own (keys,
// check digits, fixed formats): never the column a test types into.
const char* const kCodigos[] = {"CNPJ", "CPF", "CHAVE", "EMAIL", "CEP", "PLACA", "FONE", "INSC", "RENAVAM", "RNTRC",
                                "CIOT", "NCM", "EAN", "CST", "CFOP", "SERIE", "STATUS", "TIPO", "UF", "_IE", "IND_",
                                "SENHA", "CODIGO", "COD_", "LEGENDA", "NUM", "LATITUDE", "LONGITUDE"};

// The column of a table a test may type into: a free text of at least
// eight characters, else a decimal; never a key, a link or a code.
const std::vector<platform::firebird::ColumnInfo>& colunasDe(ServidorTeste& srv, const std::string& tabela)
{
    static std::map<std::string, std::vector<platform::firebird::ColumnInfo>> lidas;
    auto it = lidas.find(tabela);
    if (it == lidas.end()) {
        auto b = srv.banco();
        platform::firebird::Transaction tx(*b);
        it = lidas.emplace(tabela, platform::firebird::tableColumns(tx, tabela)).first;
    }
    return it->second;
}

std::optional<platform::firebird::ColumnInfo> colunaLivre(ServidorTeste& srv, const std::string& tabela,
                                                          const std::vector<std::string>& fora)
{
    using platform::dataset::FieldKind;
    const auto& colunas = colunasDe(srv, tabela);
    auto livre = [&](const platform::firebird::ColumnInfo& c) {
        if (termina(c.name, "_ID") || c.name == trandor::server::kColunaVersao)
            return false;
        if (std::find(fora.begin(), fora.end(), c.name) != fora.end())
            return false;
        for (const char* p : kCodigos)
            if (c.name.find(p) != std::string::npos)
                return false;
        return true;
    };
    for (const auto& c : colunas)
        if (livre(c) && c.kind == FieldKind::String && c.length >= 8)
            return c;
    for (const auto& c : colunas)
        if (livre(c) && c.kind == FieldKind::String && c.typeName.find("BLOB") != std::string::npos)
            return c;
    for (const auto& c : colunas)
        if (livre(c) && (c.kind == FieldKind::Money || c.kind == FieldKind::Float || c.kind == FieldKind::Bcd))
            return c;
    return std::nullopt;
}

Json valorDe(const platform::firebird::ColumnInfo& c, int n)
{
    using platform::dataset::FieldKind;
    if (c.kind == FieldKind::Money)
        return std::to_string(n) + ",25";
    if (c.kind == FieldKind::Float || c.kind == FieldKind::Bcd)
        return n + 0.5;
    return "Valor " + std::to_string(n);
}

// The value a group's condition fixes ("LD.ORIGEM_LOCAL = 'R'"), as a pair.
std::optional<std::pair<std::string, std::string>> condicaoFixa(const GrupoDocumento& g)
{
    static const std::regex re(R"(^\s*\w+\.(\w+)\s*=\s*'([^']*)'\s*$)");
    std::smatch m;
    if (std::regex_match(g.condicao, m, re))
        return std::pair{m[1].str(), m[2].str()};
    return std::nullopt;
}

int64_t inteiroDe(const Json& v)
{
    return v.is_string() ? std::stoll(v.get<std::string>()) : v.is_number() ? v.get<int64_t>() : 0;
}

struct Resposta {
    int status = -1;
    std::string corpo;
};
Resposta resposta(const httplib::Result& r)
{
    return r ? Resposta{r->status, r->body} : Resposta{};
}

class DocumentosNaAutoridade : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }

    static std::string rota(const DeclaracaoDocumento& d) { return base(d.classe) + *recursoDe(d.classe); }

    // A new element of group `g` (and of each group below it) with a typed value.
    Json elemento(const GrupoDocumento& g, int& n)
    {
        Json e{{g.chave, -(++n)}};
        if (auto c = condicaoFixa(g))
            e[c->first] = c->second;
        if (auto c = colunaLivre(*srv_, g.tabela, {g.chave, g.ligacao}))
            e[c->name] = valorDe(*c, n);
        for (const auto& sub : g.grupos)
            if (!sub.somenteLeitura)
                e[sub.nome] = Json::array({elemento(sub, n)});
        return e;
    }
    // A document of the test's company with one row in every group it writes.
    // The master columns a save never writes.
    static std::vector<std::string> naoGravadas(const DeclaracaoDocumento& d)
    {
        std::vector<std::string> fora;
        if (d.colunasGravadas.empty())
            return fora;
        for (const auto& c : colunasDe(*srv_, d.tabela))
            if (std::find(d.colunasGravadas.begin(), d.colunasGravadas.end(), c.name) == d.colunasGravadas.end())
                fora.push_back(c.name);
        return fora;
    }
    int64_t novoDocumento(const DeclaracaoDocumento& d)
    {
        Json corpo{{d.chave, 0}, {d.colunaEmpresa, emp_}};
        if (auto c = colunaLivre(*srv_, d.tabela, naoGravadas(d)))
            corpo[c->name] = valorDe(*c, 1);
        int n = 0;
        for (const auto& g : d.grupos)
            if (!g.somenteLeitura)
                corpo[g.nome] = Json::array({elemento(g, n)});
        auto r = srv_->post(rota(d), corpo.dump());
        EXPECT_TRUE(r && r->status == 200) << d.classe << ": " << (r ? r->body : "") << "\n" << corpo.dump();
        if (!r || r->status != 200)
            return 0;
        return inteiroDe(Json::parse(r->body).at(0).at(d.chave));
    }
    Json detalhes(const DeclaracaoDocumento& d, int64_t id)
    {
        Json j = get(base(d.classe) + *recursoDe(d.classe) + "_Detalhes/" + std::to_string(emp_) + "/" +
                     std::to_string(id));
        EXPECT_TRUE(j.is_array() && j.size() == 1) << d.classe << ": " << j.dump();
        return j.is_array() && !j.empty() ? j[0] : Json::object();
    }

    // The rows of every group in a detail answer, parents before their rows.
    struct Linha {
        const GrupoDocumento* grupo;
        int64_t id;
    };
    static void linhas(const Json& objeto, const std::vector<GrupoDocumento>& grupos, std::vector<Linha>& saida)
    {
        for (const auto& g : grupos) {
            auto it = objeto.find(g.nome);
            if (it == objeto.end() || !it->is_array())
                continue;
            for (const auto& e : *it) {
                const int64_t id = inteiroDe(e.value(g.chave, Json()));
                if (id <= 0)
                    continue;   // the wire's empty group
                saida.push_back({&g, id});
                linhas(e, g.grupos, saida);
            }
        }
    }
    // Every stored row of the document changed where a test may type.
    Json comLinhasAlteradas(const DeclaracaoDocumento& d, Json objeto)
    {
        std::function<void(Json&, const std::vector<GrupoDocumento>&)> altera = [&](Json& o,
                                                                                 const std::vector<GrupoDocumento>& gs) {
            for (const auto& g : gs) {
                auto it = o.find(g.nome);
                if (it == o.end() || !it->is_array())
                    continue;
                for (auto& e : *it) {
                    if (auto c = colunaLivre(*srv_, g.tabela, {g.chave, g.ligacao}))
                        e[c->name] = valorDe(*c, 900);
                    altera(e, g.grupos);
                }
            }
        };
        altera(objeto, d.grupos);
        return objeto;
    }
    // The body of a save that only adds a row to every group.
    Json soLinhasNovas(const DeclaracaoDocumento& d, const Json& aberto)
    {
        Json corpo{{d.chave, aberto.at(d.chave)}, {d.colunaEmpresa, emp_},
                   {trandor::server::kColunaVersao, aberto.at(trandor::server::kColunaVersao)}};
        int n = 100;
        for (const auto& g : d.grupos)
            if (!g.somenteLeitura)
                corpo[g.nome] = Json::array({elemento(g, n)});
        return corpo;
    }
    // The body of a save that deletes every stored row (the screen's "Excluidos").
    Json soExclusoes(const DeclaracaoDocumento& d, const Json& aberto)
    {
        std::vector<Linha> ls;
        linhas(aberto, d.grupos, ls);
        Json excluidos = Json::object();
        for (const auto& l : ls)
            if (!l.grupo->cancelaInerte)
                excluidos[l.grupo->nome].push_back(l.id);
        return Json{{d.chave, aberto.at(d.chave)}, {d.colunaEmpresa, emp_},
                    {trandor::server::kColunaVersao, aberto.at(trandor::server::kColunaVersao)},
                    {trandor::server::kExcluidosDocumento, excluidos}};
    }
    // The master row changed where a test may type.
    Json comMestreAlterado(const DeclaracaoDocumento& d, Json objeto)
    {
        auto c = colunaLivre(*srv_, d.tabela, naoGravadas(d));
        EXPECT_TRUE(c) << d.classe;
        if (c)
            objeto[c->name] = valorDe(*c, 777);
        return objeto;
    }

    void poeLetra(const DeclaracaoDocumento& d, int64_t doc, const std::string& letra, int64_t empresa = 0)
    {
        executa("DELETE FROM " + d.tabelaEstado + " WHERE " + d.ligacaoEstado + " = ?", {Value{doc}});
        if (letra != "-")
            executa("INSERT INTO " + d.tabelaEstado + " (EMPRESAS_ID, " + d.ligacaoEstado +
                        ", NUMERO, C_STATUS, STATUS) VALUES (?, ?, ?, ?, 'Teste')",
                    {Value{empresa ? empresa : emp_}, Value{doc}, Value{doc}, Value{letra}});
    }

    static std::vector<const DeclaracaoDocumento*> fiscais()
    {
        std::vector<const DeclaracaoDocumento*> r;
        for (const auto* d : trandor::server::DocumentosRegistrados())
            if (!d->tabelaEstado.empty())
                r.push_back(d);
        return r;
    }

    int64_t emp_ = 0;
};

TEST_F(DocumentosNaAutoridade, EveryFiscalDocumentDeclaresItsNumberPool)
{
    std::set<std::string> classes;
    for (const auto* d : fiscais()) {
        classes.insert(d->classe);
        EXPECT_FALSE(d->sigla.empty()) << d->classe;
        EXPECT_TRUE(recursoDe(d->classe)) << d->classe;
    }
    EXPECT_EQ(classes, (std::set<std::string>{"TfSMCTe", "TfSMCTeOS", "TfSMMDFe"}));
    // The CT-e's own words.
    EXPECT_EQ(trandor::MotivoDocumentoInalteravel("CT-e", "A"),
              "O CT-e já foi autorizado: o que foi enviado à SEFAZ não pode mais ser alterado; use a carta de correção");
}

// Every change a clerk can send reaches nothing of a document the authority
// holds or whose number is reserved for a send: a save of the master, new
// rows, changed rows, rows deleted with the save, a detail delete of each
// group and the delete of the document: 400 with the reason, and the
// document as it was.
TEST_F(DocumentosNaAutoridade, NothingOfADocumentTheAuthorityHoldsChanges)
{
    const std::vector<std::string> letras{"A", "S", "C", "G", "E", "I", "P", "U", "B", "x"};
    for (const auto* d : fiscais()) {
        SCOPED_TRACE(d->classe);
        const int64_t id = novoDocumento(*d);
        ASSERT_GT(id, 0);
        const std::string sid = std::to_string(id), semp = std::to_string(emp_);
        for (const auto& letra : letras) {
            SCOPED_TRACE("C_STATUS " + letra);
            poeLetra(*d, id, letra);
            const Json aberto = detalhes(*d, id);
            const std::string motivo = trandor::MotivoDocumentoInalteravel(d->sigla, letra);
            ASSERT_FALSE(motivo.empty());
            auto recusada = [&](const Resposta& r, const std::string& oQue) {
                EXPECT_EQ(r.status, 400) << oQue << ": " << r.corpo;
                if (r.status == 400)
                    EXPECT_EQ(Json::parse(r.corpo), motivo) << oQue;
                EXPECT_EQ(detalhes(*d, id), aberto) << oQue << " changed the document";
            };
            recusada(resposta(srv_->put(rota(*d) + "/1", comMestreAlterado(*d, aberto).dump())), "master");
            recusada(resposta(srv_->put(rota(*d) + "/1", soLinhasNovas(*d, aberto).dump())), "new rows");
            recusada(resposta(srv_->put(rota(*d) + "/1", comLinhasAlteradas(*d, aberto).dump())), "changed rows");
            recusada(resposta(srv_->put(rota(*d) + "/1", soExclusoes(*d, aberto).dump())), "Excluidos");
            std::vector<Linha> ls;
            linhas(aberto, d->grupos, ls);
            EXPECT_GT(ls.size(), d->grupos.size() / 2);
            for (const auto& l : ls)
                if (!l.grupo->metodoCancela.empty() && !l.grupo->cancelaInerte)
                    recusada(resposta(srv_->get(base(d->classe) + l.grupo->metodoCancela + "/" + std::to_string(l.id) +
                                                "/" + semp)),
                             l.grupo->metodoCancela);
            if (metodosDe(d->classe).count("Cancel" + *recursoDe(d->classe)))
                recusada(resposta(srv_->del(rota(*d) + "/" + semp + "/" + sid)), "delete");
        }
    }
}

// The same changes go through while the document has no number row, an
// available ("D") or a not emitted ("N") one, or only another company's row
// (which never tells this company's document's state).
TEST_F(DocumentosNaAutoridade, ADocumentStillInTheCompanysHandsTakesEveryChange)
{
    const int64_t outra = novaEmpresa();
    for (const auto* d : fiscais()) {
        for (const std::string& letra : {std::string("-"), std::string("D"), std::string("N"), std::string("A*")}) {
            SCOPED_TRACE(d->classe + " C_STATUS " + letra);
            const int64_t id = novoDocumento(*d);
            ASSERT_GT(id, 0);
            const std::string sid = std::to_string(id), semp = std::to_string(emp_);
            if (letra == "A*")
                poeLetra(*d, id, "A", outra);
            else
                poeLetra(*d, id, letra);
            auto aceita = [&](const httplib::Result& r, const std::string& oQue) {
                ASSERT_TRUE(r) << oQue;
                EXPECT_EQ(r->status, 200) << oQue << ": " << r->body;
            };
            Json aberto = detalhes(*d, id);
            std::vector<Linha> antes;
            linhas(aberto, d->grupos, antes);
            aceita(srv_->put(rota(*d) + "/1", comMestreAlterado(*d, aberto).dump()), "master");
            Json depois = detalhes(*d, id);
            EXPECT_NE(depois, aberto);
            aceita(srv_->put(rota(*d) + "/1", soLinhasNovas(*d, depois).dump()), "new rows");
            depois = detalhes(*d, id);
            std::vector<Linha> comNovas;
            linhas(depois, d->grupos, comNovas);
            EXPECT_GT(comNovas.size(), antes.size());
            aceita(srv_->put(rota(*d) + "/1", comLinhasAlteradas(*d, depois).dump()), "changed rows");
            // The new rows deleted with a save, the first ones each by its detail delete.
            Json semNovas = detalhes(*d, id);
            std::vector<Linha> todas;
            linhas(semNovas, d->grupos, todas);
            Json corpo = soExclusoes(*d, semNovas);
            for (auto& [nome, ids] : corpo[trandor::server::kExcluidosDocumento].items()) {
                Json novas = Json::array();
                for (const auto& k : ids)
                    if (std::none_of(antes.begin(), antes.end(), [&](const Linha& l) { return l.id == k.get<int64_t>(); }))
                        novas.push_back(k);
                ids = novas;
            }
            aceita(srv_->put(rota(*d) + "/1", corpo.dump()), "Excluidos");
            std::vector<Linha> restantes;
            linhas(detalhes(*d, id), d->grupos, restantes);
            for (auto it = restantes.rbegin(); it != restantes.rend(); ++it)
                if (!it->grupo->metodoCancela.empty() && !it->grupo->cancelaInerte)
                    aceita(srv_->get(base(d->classe) + it->grupo->metodoCancela + "/" + std::to_string(it->id) + "/" +
                                     semp),
                           it->grupo->metodoCancela);
            if (metodosDe(d->classe).count("Cancel" + *recursoDe(d->classe))) {
                aceita(srv_->del(rota(*d) + "/" + semp + "/" + sid), "delete");
                EXPECT_EQ(inteiro("SELECT COUNT(*) FROM " + d->tabela + " WHERE " + d->chave + " = ?", {Value{id}}), 0);
            }
        }
    }
}


// ---------------------------------------------------------------- row versions

class VersoesDosRegistros : public DocumentosNaAutoridade {
protected:
    // The resources a class saves by PUT (Accept<X>).
    static std::vector<std::string> recursosGravados(const std::string& classe)
    {
        std::vector<std::string> r;
        for (const auto& n : metodosDe(classe))
            if (comeca(n, "Accept"))
                r.push_back(n.substr(6));
        return r;
    }
    // A row of `t` of the test's company, written straight into the table:
    // every column that must have a value gets one of its kind (a reference
    // the first row it may point at).
    int64_t linhaDe(const trandor::server::TabelaRegistrada& t)
    {
        using platform::dataset::FieldKind;
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query fk(
            tx, "SELECT TRIM(S.RDB$FIELD_NAME), TRIM(P.RDB$RELATION_NAME), TRIM(PS.RDB$FIELD_NAME)"
                " FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME"
                " JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ"
                " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME"
                " JOIN RDB$INDEX_SEGMENTS PS ON PS.RDB$INDEX_NAME = P.RDB$INDEX_NAME"
                " WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'");
        fk.set(0, Value{t.tabela});
        auto refs = fk.open();
        std::map<std::string, std::pair<std::string, std::string>> referencias;
        for (refs.first(); !refs.eof(); refs.next())
            referencias[refs.field(0).asString()] = {refs.field(1).asString(), refs.field(2).asString()};
        std::string colunas, valores;
        std::vector<Value> params;
        auto poe = [&](const std::string& c, Value v) {
            colunas += (colunas.empty() ? "" : ", ") + platform::firebird::quoteIdentifier(c);
            valores += valores.empty() ? "?" : ", ?";
            params.push_back(std::move(v));
        };
        if (!t.colunaEmpresa.empty())
            poe(t.colunaEmpresa, Value{emp_});
        for (const auto& c : platform::firebird::tableColumns(tx, t.tabela)) {
            if (c.name == t.chave || c.name == t.colunaEmpresa || c.nullable)
                continue;
            if (auto r = referencias.find(c.name); r != referencias.end()) {
                platform::firebird::Query q(tx, "SELECT MIN(" + r->second.second + ") FROM " + r->second.first);
                poe(c.name, q.scalar());
                continue;
            }
            switch (c.kind) {
            case FieldKind::String: poe(c.name, Value{std::string(std::min(c.length > 0 ? c.length : 1, 1), 'S')}); break;
            case FieldKind::Date: poe(c.name, Value{trandor::Date::today()}); break;
            case FieldKind::Time: poe(c.name, Value{trandor::Time::now()}); break;
            case FieldKind::DateTime: poe(c.name, Value{trandor::DateTime::now()}); break;
            case FieldKind::Money: poe(c.name, Value{trandor::Currency::fromInt(0)}); break;
            case FieldKind::Float: poe(c.name, Value{0.0}); break;
            default: poe(c.name, Value{int64_t{0}}); break;
            }
        }
        platform::firebird::Query ins(tx, "INSERT INTO " + t.tabela +
                                              (colunas.empty() ? std::string(" DEFAULT VALUES")
                                                               : " (" + colunas + ") VALUES (" + valores + ")") +
                                              " RETURNING " + t.chave);
        for (size_t i = 0; i < params.size(); ++i)
            ins.set(static_cast<int>(i), params[i]);
        ins.execute();
        const Value k = ins.returnedValue(t.chave);
        tx.commit();
        return std::get<int64_t>(k);
    }
    // The table a resource of the class saves: the class's own, or the one
    // the resource names when the class keeps a second table ("Agencia" of
    // the banks: AGENCIA, keyed AGENCIA_ID).
    static trandor::server::TabelaRegistrada tabelaDo(const trandor::server::TabelaRegistrada& t, const std::string& x)
    {
        std::string nome;
        for (char c : x)
            nome += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (nome == t.tabela || recursosGravados(t.classe).size() == 1 ||
            inteiro("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?",
                    {nome, nome + "_ID"}) == 0)
            return t;
        trandor::server::TabelaRegistrada outra = t;
        outra.tabela = nome;
        outra.chave = nome + "_ID";
        outra.colunaEmpresa = inteiro("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND"
                                      " RDB$FIELD_NAME = 'EMPRESAS_ID'",
                                      {nome}) > 0
                                  ? "EMPRESAS_ID"
                                  : "";
        return outra;
    }
    // A row of the resource as the class itself makes it (POST of the bare
    // row of the company), else written straight into the table.
    int64_t novaLinha(const trandor::server::TabelaRegistrada& t, const std::string& x)
    {
        Json corpo{{t.chave, 0}};
        if (!t.colunaEmpresa.empty())
            corpo[t.colunaEmpresa] = emp_;
        const int64_t antes = inteiro("SELECT COALESCE(MAX(" + t.chave + "), 0) FROM " + t.tabela);
        auto r = srv_->post(base(t.classe) + x, corpo.dump());
        if (r && r->status == 200) {
            const int64_t depois = inteiro("SELECT COALESCE(MAX(" + t.chave + "), 0) FROM " + t.tabela);
            if (depois > antes)
                return depois;
        }
        return linhaDe(t);
    }
    int64_t versao(const trandor::server::TabelaRegistrada& t, int64_t id)
    {
        return inteiro("SELECT COALESCE(VERSAO_REGISTRO, 0) FROM " + t.tabela + " WHERE " + t.chave + " = ?",
                       {Value{id}});
    }
};

// Every detail answer of every register and document carries the version of
// its row; a class whose screens edit the rows of its list carries it there.
TEST_F(VersoesDosRegistros, EveryDetailAnswerCarriesTheVersionOfItsRow)
{
    const std::string emp = std::to_string(emp_);
    int vistas = 0;
    for (const auto& t : trandor::server::TabelasRegistradas()) {
        for (const auto& x : recursosGravados(t.classe)) {
            SCOPED_TRACE(t.classe + "." + x);
            const auto nomes = metodosDe(t.classe);
            const std::string caminho = nomes.count(x + "_Detalhes") ? x + "_Detalhes/" + emp + "/0" : x + "/" + emp;
            auto r = srv_->get(base(t.classe) + caminho);
            ASSERT_TRUE(r);
            ASSERT_EQ(r->status, 200) << caminho << ": " << r->body;
            const Json j = Json::parse(r->body);
            ASSERT_TRUE(j.is_array() && !j.empty() && j[0].is_object()) << caminho << ": " << r->body;
            EXPECT_TRUE(j[0].contains(trandor::server::kColunaVersao)) << caminho << ": " << j[0].dump();
            ++vistas;
        }
    }
    EXPECT_GT(vistas, 40);
}

// A save of every class that names a row without its version, or with one
// that is no longer the stored one, is refused (409) and writes nothing; the
// stored version goes through.
TEST_F(VersoesDosRegistros, EverySaveWithoutTheStoredVersionIsRefused)
{
    // Every class that saves by PUT is walked.
    std::set<std::string> registradas, semTabela;
    for (const auto& t : trandor::server::TabelasRegistradas())
        registradas.insert(t.classe);
    for (const auto& c : trandor::server::RegistroClasses::instancia().classes())
        if (!recursosGravados(c).empty() && !registradas.count(c))
            semTabela.insert(c);
    EXPECT_EQ(semTabela, std::set<std::string>{});
    int vistas = 0;
    for (const auto& registrada : trandor::server::TabelasRegistradas()) {
        for (const auto& x : recursosGravados(registrada.classe)) {
            const auto t = tabelaDo(registrada, x);
            SCOPED_TRACE(t.classe + "." + x + " (" + t.tabela + ")");
            int64_t id = 0;
            try {
                id = novaLinha(t, x);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "no row of " << t.tabela << ": " << e.what();
                continue;
            }
            ASSERT_GT(id, 0);
            const int64_t v = versao(t, id);
            Json corpo{{t.chave, id}};
            if (!t.colunaEmpresa.empty())
                corpo[t.colunaEmpresa] = emp_;
            const std::string caminho = base(t.classe) + x + "/1";
            for (const Json& enviada : {Json(), Json(v + 1), Json(v - 1)}) {
                Json c = corpo;
                if (!enviada.is_null())
                    c[trandor::server::kColunaVersao] = enviada;
                auto r = srv_->put(caminho, c.dump());
                ASSERT_TRUE(r);
                EXPECT_EQ(r->status, 409) << "version " << enviada.dump() << ": " << r->body;
                EXPECT_EQ(versao(t, id), v);
            }
            corpo[trandor::server::kColunaVersao] = v;
            auto r = srv_->put(caminho, corpo.dump());
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, 200) << r->body;
            EXPECT_EQ(versao(t, id), v + 1);
            ++vistas;
        }
    }
    EXPECT_GT(vistas, 40);
}

// ---------------------------------------------------------------- number pools

class PoolsDaEmpresa : public DocumentosNaAutoridade {
protected:
    using Pool = trandor::server::DeclaracaoNumeracao;
    static const DeclaracaoDocumento& documentoDe(const Pool& p)
    {
        for (const auto* d : trandor::server::DocumentosRegistrados())
            if (d->tabela == p.tabelaDocumento)
                return *d;
        ADD_FAILURE() << p.classe << ": no document class keeps " << p.tabelaDocumento;
        return *trandor::server::DocumentosRegistrados().front();
    }
    static Resposta chama(const Pool& p, const std::string& metodo, const std::vector<std::string>& args)
    {
        std::string caminho = base(p.classe) + metodo;
        for (const auto& a : args) {
            caminho += "/";
            for (unsigned char c : a) {
                if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '%')
                    caminho += static_cast<char>(c);
                else {
                    static const char* hex = "0123456789ABCDEF";
                    caminho += {'%', hex[c >> 4], hex[c & 15]};
                }
            }
        }
        return resposta(srv_->get(caminho));
    }
    static bool verdadeiro(const Resposta& r)
    {
        if (r.status != 200)
            return false;
        const Json j = Json::parse(r.corpo);
        return j.at("result").at(0).get<bool>();
    }
    // The pool rows bound to a document, as "company:letter" in key order.
    std::string linhasDo(const Pool& p, int64_t doc)
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query q(tx, "SELECT EMPRESAS_ID, C_STATUS FROM " + p.tabela + " WHERE " + p.documento +
                                            " = ? ORDER BY " + p.chave);
        q.set(0, Value{doc});
        auto ds = q.open();
        std::string s;
        for (ds.first(); !ds.eof(); ds.next())
            s += (ds.field(0).asInteger() == emp_ ? "emp:" : "outra:") + ds.field(1).asString() + " ";
        return s;
    }
    int64_t xmls(const Pool& p) { return inteiro("SELECT COUNT(*) FROM " + p.tabelaXml); }

    // The arguments of each member that names a document, after the company
    // and the document (the letters pool / XML given).
    struct Membro {
        std::string nome;
        std::vector<std::string> letras;   // what it takes
        std::function<std::vector<std::string>(const std::string& emp, int64_t doc, const std::string& letra)> args;
    };
    static std::vector<Membro> membros(const Pool& p)
    {
        auto estado = [](const std::string& emp, int64_t doc, const std::string& l, bool motivo) {
            std::vector<std::string> a{emp, std::to_string(doc), l, "Estado " + l, std::string(44, '5'), "xml",
                                       "nome.xml", "recibo", "135000000000001", l, "Estado " + l};
            if (motivo)
                a.push_back("motivo");
            return a;
        };
        const std::string pre = p.prefixo;
        std::vector<Membro> m{
            {pre + "_GravaXML_Autorizado", {"A", "G"},
             [=](const std::string& e, int64_t d, const std::string& l) { return estado(e, d, l, false); }},
            {pre + "_GravaXML_Cancelado", {"C"},
             [=](const std::string& e, int64_t d, const std::string& l) { return estado(e, d, l, true); }},
            {pre + "_GravaXML_Duplicado", {"A", "G", "C"},
             [=](const std::string& e, int64_t d, const std::string& l) { return estado(e, d, l, false); }},
        };
        if (p.manifesto) {
            m.push_back({pre + "_GravaXML_Encerrado", {"E"},
                         [=](const std::string& e, int64_t d, const std::string& l) { return estado(e, d, l, true); }});
            m.push_back({pre + "_GravaXML_Contingencia", {"P", "A"},
                         [=](const std::string& e, int64_t d, const std::string& l) { return estado(e, d, l, true); }});
            m.push_back({pre + "_GravaXML_Importado", {"A"}, [=](const std::string& e, int64_t d, const std::string& l) {
                             auto a = estado(e, d, l, false);
                             a.insert(a.begin() + 1, std::to_string(900000 + d));   // a number of its own
                             return a;
                         }});
        } else {
            m.push_back({pre + "_GravaXML_Importado", {"A"}, [=](const std::string& e, int64_t d, const std::string& l) {
                             auto a = estado(e, d, l, false);
                             a.insert(a.begin() + 1, std::to_string(900000 + d));   // a number of its own
                             a.insert(a.begin() + 3, {"0", "0"});          // emission date and time: now
                             return a;
                         }});
        }
        return m;
    }
};

// As another company, no member reaches a document: the reservation, the
// release, the sent XML and every stored state answer false and write
// nothing; the document's own company numbers it as before, and its lists
// show each document once, whatever rows another company has bound to it.
TEST_F(PoolsDaEmpresa, AnotherCompanyNeverReachesADocument)
{
    const auto pools = trandor::server::NumeracoesRegistradas();
    ASSERT_EQ(pools.size(), 3u);
    for (const auto* p : pools) {
        SCOPED_TRACE(p->classe);
        const auto& d = documentoDe(*p);
        const int64_t doc = novoDocumento(d);
        ASSERT_GT(doc, 0);
        const std::string outra = std::to_string(novaEmpresa()), sdoc = std::to_string(doc);
        EXPECT_FALSE(verdadeiro(chama(*p, "GetNumero", {outra, sdoc})));
        EXPECT_FALSE(verdadeiro(chama(*p, "PoeDisp", {outra, sdoc})));
        EXPECT_FALSE(verdadeiro(chama(*p, p->prefixo + "_GravaXML_Enviado", {outra, sdoc, std::string(44, '5'), "x", "n"})));
        for (const auto& m : membros(*p)) {
            const auto r = chama(*p, m.nome, m.args(outra, doc, m.letras.front()));
            EXPECT_EQ(r.status, 200) << m.nome << ": " << r.corpo;
            EXPECT_FALSE(verdadeiro(r)) << m.nome;
        }
        EXPECT_EQ(linhasDo(*p, doc), "") << "another company bound a number to the document";

        // Its own company reserves it; another company's store leaves the row as it is.
        const std::string emp = std::to_string(emp_);
        EXPECT_TRUE(verdadeiro(chama(*p, "GetNumero", {emp, sdoc})));
        EXPECT_EQ(linhasDo(*p, doc), "emp:U ");
        const int64_t x0 = xmls(*p);
        for (const auto& m : membros(*p))
            EXPECT_FALSE(verdadeiro(chama(*p, m.nome, m.args(outra, doc, m.letras.front())))) << m.nome;
        EXPECT_FALSE(verdadeiro(chama(*p, "PoeDisp", {outra, sdoc})));
        EXPECT_EQ(linhasDo(*p, doc), "emp:U ");
        EXPECT_EQ(xmls(*p), x0);

        // A row another company bound to the document before (stored so by
        // an older server): the document is listed once, detailed once, with
        // its own company's number.
        executa("INSERT INTO " + p->tabela + " (EMPRESAS_ID, " + p->documento +
                    ", NUMERO, C_STATUS, STATUS) VALUES (?, ?, 900000, 'x', 'Outra')",
                {Value{std::stoll(outra)}, Value{doc}});
        const std::string recurso = *recursoDe(d.classe);
        const Json lista = get(base(d.classe) + recurso + "/" + emp);
        int vezes = 0;
        for (const auto& linha : lista)
            if (linha.contains(d.chave) && inteiroDe(linha[d.chave]) == doc)
                ++vezes;
        EXPECT_EQ(vezes, 1) << lista.dump();
        const Json det = get(base(d.classe) + recurso + "_Detalhes/" + emp + "/" + sdoc);
        ASSERT_EQ(det.size(), 1u) << det.dump();
        EXPECT_EQ(det[0]["C_STATUS"], "U");
    }
}

// Each stored state takes only the letters its callers pass; any other
// letter, for the number or for its XML, is refused with 400 and nothing is
// written.
TEST_F(PoolsDaEmpresa, EachStoredStateTakesOnlyItsOwnLetters)
{
    const std::vector<std::string> todas{"A", "C", "D", "E", "G", "I", "N", "P", "S", "U", "x", "a", ""};
    const std::string emp = std::to_string(emp_);
    for (const auto* p : trandor::server::NumeracoesRegistradas()) {
        const auto& d = documentoDe(*p);
        for (const auto& m : membros(*p)) {
            SCOPED_TRACE(p->classe + "." + m.nome);
            const int64_t doc = novoDocumento(d);
            ASSERT_GT(doc, 0);
            ASSERT_TRUE(verdadeiro(chama(*p, "GetNumero", {emp, std::to_string(doc)})));
            const int64_t x0 = xmls(*p);
            for (const auto& l : todas) {
                if (std::find(m.letras.begin(), m.letras.end(), l) != m.letras.end())
                    continue;
                auto args = m.args(emp, doc, l.empty() ? "%20" : l);
                const auto r = chama(*p, m.nome, args);
                EXPECT_EQ(r.status, 400) << "letter '" << l << "': " << r.corpo;
                EXPECT_EQ(linhasDo(*p, doc), "emp:U ") << l;
            }
            // A good letter for the number with a bad one for its XML.
            auto args = m.args(emp, doc, m.letras.front());
            args[args.size() - (m.nome.find("Cancelado") != std::string::npos ||
                                        m.nome.find("Encerrado") != std::string::npos ||
                                        m.nome.find("Contingencia") != std::string::npos
                                    ? 3
                                    : 2)] = "x";
            EXPECT_EQ(chama(*p, m.nome, args).status, 400);
            EXPECT_EQ(xmls(*p), x0);
            EXPECT_EQ(linhasDo(*p, doc), "emp:U ");
            // Its own letter is stored.
            EXPECT_TRUE(verdadeiro(chama(*p, m.nome, m.args(emp, doc, m.letras.front()))));
        }
        // The voiding names a number row, not a document.
        if (!p->manifesto) {
            SCOPED_TRACE(p->classe + " voiding");
            const std::string num = "777001";
            for (const auto& l : todas) {
                if (l == "I")
                    continue;
                const auto r = chama(*p, p->prefixo + "_GravaXML_Inutilizado",
                                     {emp, "0", num, l.empty() ? "%20" : l, "Inutilizado", "xml", "n", "p", "I",
                                      "Inutilizado", "m"});
                EXPECT_EQ(r.status, 400) << "letter '" << l << "': " << r.corpo;
            }
            EXPECT_EQ(inteiro("SELECT COUNT(*) FROM " + p->tabela + " WHERE EMPRESAS_ID = ? AND NUMERO = 777001",
                              {Value{emp_}}),
                      0);
            EXPECT_TRUE(verdadeiro(chama(*p, p->prefixo + "_GravaXML_Inutilizado",
                                         {emp, "0", num, "I", "Inutilizado", "xml", "n", "p", "I", "Inutilizado", "m"})));
        }
    }
}

} // namespace
