// Every write of every published class takes a value only as sent: a value
// its column cannot hold (a text as a number, a date that does not exist, a
// number beyond the column, an object as a text, a text longer than its
// column, a document whose check digits are wrong, a negative amount owed)
// answers 400 naming the field, and nothing of the call is stored.
#include "ApoioCadastros.h"

#include "server/core/ConfereValores.h"
#include "server/core/RecusaBanco.h"
#include "server/core/RegistroClasses.h"
#include "server/services/uSMCadastro.h"
#include "server/services/uSMDocumento.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace trandor::test;
using platform::dataset::FieldKind;
using platform::dataset::Value;
using trandor::server::ColunaConferida;
using trandor::server::DocumentoColuna;

namespace {

// A table a write member fills from its body: at the top of the body or as
// the elements of nested arrays (`caminho`: the arrays' names from the body
// down, `chavesCaminho`: the key of the elements along it).
struct TabelaEscrita {
    // ligacao is the column that points to the parent row; it is empty for the table at the top of
    // the body.
    std::string tabela, chave, ligacao;
    std::vector<std::string> caminho, chavesCaminho;
    std::set<std::string> protegidas;               // never taken from a body
    // Unset and empty differ: unset lets any unprotected column be tried, while an empty set would
    // allow none.
    std::optional<std::set<std::string>> somente;   // when set: the only columns written
};

// One published insert member and what it writes.
struct Membro {
    std::string classe, metodo;
    // colunaEmpresa stays empty for the classes whose tables are listed by hand in membros().
    std::string chave, colunaEmpresa;   // of the body's row
    // The first entry is the table at the top of the body. The test relies on that when it counts
    // the master's rows and when it edits a stored row.
    std::vector<TabelaEscrita> tabelas;
};

std::set<std::string> conjunto(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

void gruposDe(const std::vector<trandor::server::GrupoDocumento>& grupos, const TabelaEscrita& pai,
              std::vector<TabelaEscrita>& saida)
{
    // Groups are walked depth first, each parent ahead of its own groups. A read-only group is
    // skipped together with everything nested in it, because the recursion is not reached.
    for (const auto& g : grupos) {
        if (g.somenteLeitura)
            continue;
        TabelaEscrita t;
        t.tabela = g.tabela;
        t.chave = g.chave;
        t.ligacao = g.ligacao;
        // The path grows by one name and one key per level, so caminho and chavesCaminho keep the
        // same length, which corpo() needs to walk them by one index.
        t.caminho = pai.caminho;
        t.caminho.push_back(g.nome);
        t.chavesCaminho = pai.chavesCaminho;
        t.chavesCaminho.push_back(g.chave);
        saida.push_back(t);
        // The local t is passed down rather than the element just added: the recursion adds to the
        // same vector, and growing it would leave a reference to its element dangling.
        gruposDe(g.grupos, t, saida);
    }
}

// The insert members of the registry and the tables each writes: the
// declaration of its engine, and for the few classes with a writer of their
// own the table that writer fills.
std::vector<Membro> membros()
{
    using trandor::server::RegistroClasses;
    std::vector<Membro> saida;
    for (const auto& classe : RegistroClasses::instancia().classes()) {
        for (const auto& m : RegistroClasses::instancia().metodos(classe)) {
            // Only members named Update... that write are taken, so queries are left out, and
            // UpdateOperadores_Login is excluded by name.
            if (m.somenteLeitura || m.nome.rfind("Update", 0) != 0 || m.nome == "UpdateOperadores_Login")
                continue;
            Membro mb{classe, m.nome, {}, {}, {}};
            // The object is created just to read its declaration. The references taken from that
            // declaration are used only while this object lives, within one turn of the loop.
            auto instancia = RegistroClasses::instancia().resolve(classe, m.nome)->criar();
            // The hand-written entries are tested before the casts, so they win even for a class
            // that also derives from one of the two engines.
            if (m.nome == "UpdateAgencia") {
                mb.chave = "AGENCIA_ID";
                mb.tabelas.push_back({"AGENCIA", "AGENCIA_ID", "", {}, {}, {}, {}});
            } else if (classe == "TfSMCTe_Carta_Correcao") {
                mb.chave = "CARTA_CORR_CTE_ID";
                // NUMERO and AMBIENTE_ID are listed as protected, so no malformed value is tried
                // on them.
                mb.tabelas.push_back({"CARTA_CORR_CTE", mb.chave, "", {}, {}, {"NUMERO", "AMBIENTE_ID"}, {}});
                mb.tabelas.push_back({"CARTA_CORR_DET_CTE", "CARTA_CORR_DET_CTE_ID", "CARTA_CORR_CTE_ID",
                                      {"CTe_Carta_Correcao_Det"}, {"CARTA_CORR_DET_CTE_ID"}, {}, {}});
            } else if (classe == "TfSMCTe_Comp_Entrega") {
                mb.chave = "COMP_ENTREGA_ID";
                mb.tabelas.push_back({"COMP_ENTREGA", mb.chave, "", {}, {}, {"AMBIENTE_ID", "IMG_ENTREGA"}, {}});
            } else if (classe == "TfSMEncerramento") {
                mb.chave = "ENC_CONTABIL_ID";
                mb.tabelas.push_back({"ENC_CONTABIL", mb.chave, "", {}, {}, {}, {}});
            } else if (auto* c = dynamic_cast<trandor::server::TfSMCadastro*>(instancia.get())) {
                const auto& d = c->Declaracao();
                mb.chave = d.chave;
                mb.colunaEmpresa = d.colunaEmpresa;
                mb.tabelas.push_back({d.tabela, d.chave, "", {}, {}, conjunto(d.protegidas), {}});
                // A declared child sits one level down, so its path has a single array name and a
                // single key.
                for (const auto& f : d.filhos)
                    mb.tabelas.push_back({f.tabela, f.chave, f.ligacao, {f.nome}, {f.chave}, conjunto(f.protegidas), {}});
                // This class writes two more tables beyond its declared children, the second two
                // levels down: FaixaNumeracao inside an element of Carteira.
                if (classe == "TfSMConta") {
                    mb.tabelas.push_back({"CARTEIRA", "CARTEIRA_ID", "CONTA_ID", {"Carteira"}, {"CARTEIRA_ID"}, {}, {}});
                    mb.tabelas.push_back({"FAIXA_NOSSONUMERO", "FAIXA_NOSSONUMERO_ID", "CARTEIRA_ID",
                                          {"Carteira", "FaixaNumeracao"}, {"CARTEIRA_ID", "FAIXA_NOSSONUMERO_ID"}, {}, {}});
                }
            } else if (auto* dc = dynamic_cast<trandor::server::TfSMDocumento*>(instancia.get())) {
                const auto& d = dc->Declaracao();
                mb.chave = d.chave;
                mb.colunaEmpresa = d.colunaEmpresa;
                // With colunasGravadas as the only columns written, the test leaves the master's
                // other columns alone. The master is kept in a local because gruposDe() reads it
                // while adding to mb.tabelas.
                TabelaEscrita mestre{d.tabela, d.chave, "", {}, {}, {}, conjunto(d.colunasGravadas)};
                mb.tabelas.push_back(mestre);
                gruposDe(d.grupos, mestre, mb.tabelas);
            }
            // A class that matches no branch is still returned, with no tables. The test then
            // stops and names it, so a new class with a writer of its own must be added above.
            saida.push_back(std::move(mb));
        }
    }
    return saida;
}

// A malformed value for a column and the answer it must get.
struct Caso {
    // This label only identifies the case in failure messages.
    std::string oQue;
    Json valor;
    std::string mensagem;
};

std::string naoAceita(const std::string& coluna)
{
    // The message uses the field's caption and not the column's name: INSCESTADUAL is shown as
    // "Inscrição estadual".
    return "O campo " + trandor::server::NomeCampo(coluna) + " não aceita o valor enviado.";
}

// The malformed values of each kind, on the first column of that kind the
// table writes (every document column and every amount owed).
std::vector<std::pair<std::string, Caso>> casosDe(const std::vector<ColunaConferida>& colunas,
                                                  const std::function<bool(const std::string&)>& escrita)
{
    std::vector<std::pair<std::string, Caso>> casos;
    std::set<std::string> tipos;
    // The order of the two conditions matters. A column that is not written must not use up its
    // kind, or the first writable column after it would get no cases. insert().second is true only
    // the first time a kind is seen.
    auto primeira = [&](const std::string& tipo, const ColunaConferida& c) { return escrita(c.nome) && tipos.insert(tipo).second; };
    for (const auto& c : colunas) {
        const std::string n = naoAceita(c.nome);
        if (!escrita(c.nome))
            continue;
        // Document columns are tested one by one and not once per kind, since each kind of
        // document has its own rule.
        switch (c.documento) {
        case DocumentoColuna::CNPJ:
            casos.push_back({c.nome, {"CNPJ de letras", "ABCDEFGHIJKLMN", n}});
            // The valid number ends in 81, so only the last check digit is wrong here.
            casos.push_back({c.nome, {"CNPJ com dígito errado", "11222333000182", n}});
            break;
        case DocumentoColuna::CPF:
            casos.push_back({c.nome, {"CPF de letras", "abc.def.ghi-jk", n}});
            // The right ending for these nine digits is 09, so the length and characters are fine
            // and only the check digits fail.
            casos.push_back({c.nome, {"CPF com dígito errado", "12345678900", n}});
            break;
        case DocumentoColuna::CNPJouCPF:
            casos.push_back({c.nome, {"documento de letras", "ABCDEFGHIJKLMN", n}});
            break;
        case DocumentoColuna::InscricaoEstadual:
            casos.push_back({c.nome, {"inscrição de letras", "abc", n}});
            break;
        case DocumentoColuna::ChaveAcesso:
            // Weighting the 43 threes by 2 to 9, repeated from the right, gives 3 x 229 = 687,
            // which leaves 5 modulo 11. The right digit is 11 - 5 = 6, so the 5 appended here is
            // wrong by one.
            casos.push_back({c.nome, {"chave com dígito errado", std::string(43, '3') + "5", n}});
            break;
        case DocumentoColuna::Nenhum:
            break;
        }
        // An amount owed is sent in the form of its kind: money as text with a comma, anything
        // else as a JSON number. The value is well formed, so only the sign can be refused.
        if (c.naoNegativo)
            casos.push_back({c.nome, {"valor devido negativo", c.kind == FieldKind::Money ? Json("-1,00") : Json(-1), n}});
        switch (c.kind) {
        case FieldKind::Integer:
        case FieldKind::LargeInt:
            // The width is checked before primeira() so that a wider integer column does not use
            // up the "smallint" turn. 40000 fits in four bytes but not in two, whose limit is
            // 32767.
            if (c.bytesInteiro == 2 && primeira("smallint", c))
                casos.push_back({c.nome, {"pequeno além da faixa", 40000, n}});
            // The cases cover text, a number beyond 64 bits and a fraction. The last guards
            // against a value quietly cut to 1.
            if (primeira("inteiro", c)) {
                casos.push_back({c.nome, {"inteiro de letras", "abc", n}});
                casos.push_back({c.nome, {"inteiro 1e30", 1e30, n}});
                casos.push_back({c.nome, {"inteiro com fração", "1,5", n}});
            }
            break;
        case FieldKind::Money:
            if (primeira("moeda", c)) {
                casos.push_back({c.nome, {"moeda de letras", "abc", n}});
                casos.push_back({c.nome, {"moeda 1e400", "1e400", n}});
                // In hundredths this is nineteen nines, above the largest 64-bit integer,
                // 9223372036854775807, so it cannot be held as scaled cents.
                casos.push_back({c.nome, {"moeda além da precisão", "99999999999999999,99", n}});
                casos.push_back({c.nome, {"moeda objeto", Json{{"a", 1}}, n}});
            }
            break;
        case FieldKind::Bcd:
            if (primeira("decimal", c)) {
                casos.push_back({c.nome, {"decimal de letras", "abc", n}});
                // The number has one integer digit more than the column holds: with precision 10
                // and scale 4, six digits fit and "1" followed by six zeros has seven.
                casos.push_back({c.nome, {"decimal além da precisão", "1" + std::string(static_cast<size_t>(c.precisao - c.escala), '0'), n}});
            }
            break;
        case FieldKind::Date:
            if (primeira("data", c)) {
                casos.push_back({c.nome, {"31 de fevereiro", "31/02/2027", n}});
                // The zeroed date has the right shape, so it must be refused as a date and not
                // read as an empty value.
                casos.push_back({c.nome, {"data zerada", "00/00/0000", n}});
                casos.push_back({c.nome, {"data de letras", "abc", n}});
            }
            break;
        case FieldKind::Time:
            if (primeira("hora", c))
                casos.push_back({c.nome, {"hora 25", "25:00:00", n}});
            break;
        case FieldKind::DateTime:
            if (primeira("momento", c))
                casos.push_back({c.nome, {"momento de 31 de fevereiro", "31/02/2027 10:00:00", n}});
            break;
        case FieldKind::String:
            // Document columns are left out of this case, as their own cases were added above. The
            // long text that follows counts as a separate kind, so one column may receive both,
            // and its answer names the column's limit instead of the usual refusal.
            if (c.documento == DocumentoColuna::Nenhum && primeira("texto", c))
                casos.push_back({c.nome, {"texto objeto", Json{{"a", 1}}, n}});
            // Longer than any text the engine takes as a parameter.
            if (c.tamanho > 0 && primeira("texto longo", c))
                casos.push_back({c.nome, {"texto de 40000 caracteres", std::string(40000, 'x'),
                                          "O campo " + trandor::server::NomeCampo(c.nome) + " aceita no máximo " +
                                              std::to_string(c.tamanho) + " caracteres."}});
            break;
        // Columns of other kinds get no case of their own here.
        default:
            break;
        }
    }
    return casos;
}

class ValoresRecusados : public CadastrosTeste {
protected:
    // A company per test gives the bodies a valid EMPRESAS_ID, so the value under test is what the
    // server has to refuse.
    void SetUp() override { emp_ = novaEmpresa(); }

    static std::vector<ColunaConferida> colunas(const std::string& tabela)
    {
        // The columns come from the server's own description of the table, so a column added to
        // the schema is tested without a change here.
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        return trandor::server::ColunasConferidas(tx, tabela);
    }
    // The count covers the whole table and not one company, so a row stored under another company
    // would be noticed too.
    static int64_t linhas(const std::string& tabela) { return inteiro("SELECT COUNT(*) FROM " + tabela); }

    // The lists whose new rows are stored only when the clerk filled them
    // (an instalment's number, a due date, an amount, the driver named...):
    // their elements carry that too.
    static void preenche(const std::string& tabela, Json& elemento)
    {
        static const std::map<std::string, std::pair<std::string, Json>> kPreenchidas = {
            {"VEIC_PARCELAMENTOS", {"PARCELAS", "1/1"}}, {"PEDAGIO_DET", {"PRACA_PEDAGIO", "Praça"}},
            {"TITULO_MOV", {"DATA_VENC", "10/01/2027"}},  {"MOV_CONTABIL", {"VALOR", "1,00"}},
            {"MOV_MOT", {"MOTORISTAS_ID", 1}},             {"MOV_VEIC", {"VEICULOSASSOC_ID", 1}}};
        // Tables outside the map are left as they are, since their new rows need no filled field
        // to be stored.
        if (auto it = kPreenchidas.find(tabela); it != kPreenchidas.end())
            elemento[it->second.first] = it->second.second;
    }

    // The body of a new row of the member with `coluna` = `valor` in the row of `t`.
    Json corpo(const Membro& m, const TabelaEscrita& t, const std::string& coluna, const Json& valor) const
    {
        Json c = Json::object();
        // Key 0 marks the row as new; the edit test later replaces it with the id of a stored row.
        c[m.chave] = 0;
        c["EMPRESAS_ID"] = emp_;
        if (!m.colunaEmpresa.empty())
            c[m.colunaEmpresa] = emp_;
        Json* alvo = &c;
        // Each step adds an array with one new element, key -1, and moves the pointer into it. For
        // the path Carteira, FaixaNumeracao the result is Carteira[0] holding FaixaNumeracao[0],
        // and the tested column lands in that innermost element. With an empty path the pointer
        // stays on the top row.
        for (size_t i = 0; i < t.caminho.size(); ++i) {
            Json elemento{{t.chavesCaminho[i], -1}};
            (*alvo)[t.caminho[i]] = Json::array({elemento});
            alvo = &(*alvo)[t.caminho[i]][0];
        }
        // The filling comes before the tested value so that the latter wins when both are the same
        // column: the "1,00" put in MOV_CONTABIL's VALOR is replaced by the malformed amount.
        if (!t.caminho.empty())
            preenche(t.tabela, *alvo);
        (*alvo)[coluna] = valor;
        return c;
    }

    int64_t emp_ = 0;
};

// For each insert member the test first sends every malformed value as a new row, in the master
// and in the nested tables. It then stores one good row and sends the master's cases again as
// edits. An insert must leave the row counts unchanged, an edit the stored column.
TEST_F(ValoresRecusados, EveryInsertAndEditOfEveryClassRefusesWhatItsColumnCannotHold)
{
    const auto todos = membros();
    // Without a floor, a registry that came up empty would let the loops pass without testing
    // anything.
    ASSERT_GT(todos.size(), 50u);
    int casos = 0, edicoes = 0;
    std::set<std::string> tabelasVistas;
    for (const auto& m : todos) {
        ASSERT_FALSE(m.tabelas.empty()) << m.classe << "." << m.metodo << ": no table known for it";
        // Dropping the six letters of "Update" gives the name used in the address: UpdateAgencia
        // is posted to Agencia.
        const std::string caminho = base(m.classe) + m.metodo.substr(6);
        for (const auto& t : m.tabelas) {
            const auto cols = colunas(t.tabela);
            ASSERT_FALSE(cols.empty()) << t.tabela;
            tabelasVistas.insert(t.tabela);
            // Keys, the link to the parent, the company, the version and protected columns are not
            // treated as plain values of the body, so no malformed value is tried on them. Where
            // somente is set, only its columns remain.
            auto escrita = [&](const std::string& c) {
                if (c == t.chave || c == t.ligacao || c == m.colunaEmpresa || c == "EMPRESAS_ID" || c == "VERSAO_REGISTRO" ||
                    t.protegidas.count(c))
                    return false;
                return !t.somente || t.somente->count(c) > 0;
            };
            for (const auto& [coluna, k] : casosDe(cols, escrita)) {
                ++casos;
                // Both tables are counted because a refusal in a nested row must also undo the
                // master row sent in the same body.
                const int64_t antes = linhas(t.tabela), antesMestre = linhas(m.tabelas[0].tabela);
                auto r = srv_->post(caminho, corpo(m, t, coluna, k.valor).dump());
                ASSERT_TRUE(r);
                const std::string onde = m.classe + "." + m.metodo + " " + t.tabela + "." + coluna + " (" + k.oQue + ")";
                EXPECT_EQ(r->status, 400) << onde << " -> " << r->body;
                // Parsing without exceptions lets an answer that is not JSON fall through to the
                // raw body, so the check fails with that text in view instead of stopping the
                // test.
                const auto j = Json::parse(r->body, nullptr, false);
                const std::string texto = j.is_string() ? j.get<std::string>() : r->body;
                // The manifests put their refusals after a sentence of their own.
                EXPECT_TRUE(texto.size() >= k.mensagem.size() &&
                            texto.compare(texto.size() - k.mensagem.size(), k.mensagem.size(), k.mensagem) == 0)
                    << onde << " -> " << texto;
                EXPECT_EQ(linhas(t.tabela), antes) << onde;
                EXPECT_EQ(linhas(m.tabelas[0].tabela), antesMestre) << onde;
            }
        }
        // The edit of a stored row: the same refusal, the row as it was.
        const TabelaEscrita& mestre = m.tabelas[0];
        // Passing EMPRESAS_ID as the tested column builds a body with nothing malformed in it,
        // which gives each member a row to edit. It also shows that the refusals above were not
        // caused by the body around the value.
        Json novo = corpo(m, mestre, "EMPRESAS_ID", emp_);
        auto r = srv_->post(caminho, novo.dump());
        ASSERT_TRUE(r && r->status == 200) << m.classe << " " << (r ? r->body : "");
        // The row just stored has the highest key of the table.
        const int64_t id = inteiro("SELECT MAX(" + mestre.chave + ") FROM " + mestre.tabela);
        // The exclusions are those of the inserts without the parent link, which a master table
        // does not have.
        auto escrita = [&](const std::string& c) {
            if (c == mestre.chave || c == m.colunaEmpresa || c == "EMPRESAS_ID" || c == "VERSAO_REGISTRO" ||
                mestre.protegidas.count(c))
                return false;
            return !mestre.somente || mestre.somente->count(c) > 0;
        };
        // The row's version, as the screen that opened it holds it (read
        // here: the column refused may be the key the version is found by).
        const auto colsMestre = colunas(mestre.tabela);
        // Some tables have no version column; for those none is read or sent.
        const bool versionada = std::any_of(colsMestre.begin(), colsMestre.end(), [](const ColunaConferida& c) {
            return c.nome == trandor::server::kColunaVersao;
        });
        for (const auto& [coluna, k] : casosDe(colsMestre, escrita)) {
            ++edicoes;
            Json edicao = corpo(m, mestre, coluna, k.valor);
            edicao[m.chave] = id;
            // The current version goes with each edit, so the refusal concerns the value and not
            // an outdated copy of the row. A null version counts as 0.
            if (versionada)
                edicao[trandor::server::kColunaVersao] =
                    inteiro("SELECT COALESCE(" + std::string(trandor::server::kColunaVersao) + ", 0) FROM " + mestre.tabela +
                            " WHERE " + mestre.chave + " = ?", {Value{id}});
            // The column is compared as text before and after, so one comparison serves numbers,
            // dates and texts, and an edit that was refused but still stored would show.
            const std::string antes = srv_->sql("SELECT CAST(" + coluna + " AS VARCHAR(100)) FROM " + mestre.tabela +
                                                " WHERE " + mestre.chave + " = " + std::to_string(id));
            // The address ends in /1 whatever the row; the row meant is the one whose key is in
            // the body.
            auto re = srv_->put(caminho + "/1", edicao.dump());
            ASSERT_TRUE(re);
            const std::string onde = m.classe + ".Accept " + mestre.tabela + "." + coluna + " (" + k.oQue + ")";
            EXPECT_EQ(re->status, 400) << onde << " -> " << re->body;
            EXPECT_EQ(srv_->sql("SELECT CAST(" + coluna + " AS VARCHAR(100)) FROM " + mestre.tabela + " WHERE " +
                                mestre.chave + " = " + std::to_string(id)),
                      antes)
                << onde;
        }
    }
    // The tables of the registers, documents, titles and fleet costs.
    for (const char* t : {"CLIENTES", "EMPRESAS", "EMPRESAS_CONFIG", "OPERADORES", "MOTORISTAS", "VEICULOSASSOC",
                          "TITULO", "TITULO_MOV", "MOV_CONTABIL", "VEIC_CONSUMO", "VEIC_PARCELAMENTOS", "PEDAGIO_DET",
                          "AGENDA_EVENTOS", "CONHECIMENTO", "INFDOC_NFE", "MANIFESTO", "CONHECIMENTO_OS", "ENDERECO"})
        EXPECT_TRUE(tabelasVistas.count(t)) << t;
    // These floors catch a filter that grows too wide and silently drops most of the cases.
    EXPECT_GT(casos, 500);
    EXPECT_GT(edicoes, 300);
}

// Every register that keeps a CNPJ or a CPF takes one whose check digits are
// right (printed or bare, the alphanumeric CNPJ too) and refuses any other.
TEST_F(ValoresRecusados, DocumentsAreTakenByTheirCheckDigitsInEveryRegisterThatKeepsThem)
{
    // The valid ones come bare, printed and alphanumeric. In the last, a letter counts as its
    // character code less 48, so A is 17: the first weighted sum is 459, which leaves 8 modulo 11
    // and gives 11 - 8 = 3, the first check digit.
    const std::vector<std::string> cnpjsBons = {"11222333000181", "11.444.777/0001-61", "12ABC34501DE35"};
    // Besides the letters and the wrong digit, the zeros satisfy the arithmetic but must still be
    // refused, and the last number is one digit short.
    const std::vector<std::string> cnpjsMaus = {"ABCDEFGHIJKLMN", "11222333000182", "00000000000000", "1122233300018"};
    const std::vector<std::string> cpfsBons = {"52998224725", "123.456.789-09"};
    // Eleven ones also pass the arithmetic: both sums, 54 and 65, leave 10 modulo 11 and give 1.
    // They are refused only if repeated digits are checked separately.
    const std::vector<std::string> cpfsMaus = {"abc.def.ghi-jk", "52998224726", "11111111111"};
    struct Registro {
        std::string classe, area, tabela, chave, coluna;
        bool cpf;
        Json extra;
    };
    // DOC_CLI_FOR appears twice because this one column takes either document, so both lists are
    // run against it.
    const std::vector<Registro> registros = {
        {"TfSMClientes", "Clientes", "CLIENTES", "CLIENTES_ID", "CNPJ", false, {{"TIPO_PESSOA", "J"}, {"NOME", "Cliente"}}},
        {"TfSMClientes", "Clientes", "CLIENTES", "CLIENTES_ID", "CPF", true, {{"TIPO_PESSOA", "F"}, {"NOME", "Cliente"}}},
        {"TfSMFornecedores", "Fornecedores", "CLIENTES", "CLIENTES_ID", "CNPJ", false, {{"TIPO_PESSOA", "J"}}},
        {"TfSMLogistica", "Logistica", "CLIENTES", "CLIENTES_ID", "CNPJ", false, {{"TIPO_PESSOA", "J"}}},
        {"TfSMEmpresas", "Empresas", "EMPRESAS", "EMPRESAS_ID", "CNPJ", false, {{"NOME", "Empresa"}, {"ID_INTERNO", 9}}},
        {"TfSMMotoristas", "Motoristas", "MOTORISTAS", "MOTORISTAS_ID", "CPF", true, {{"NOME", "Motorista"}}},
        {"TfSMVendedores", "Vendedores", "VENDEDOR", "VENDEDOR_ID", "CPF", true, {{"NOME", "Vendedor"}}},
        {"TfSMSeguradora", "Seguradora", "SEGURADORA", "SEGURADORA_ID", "CNPJ", false, {{"NOME", "Seguradora"}}},
        {"TfSMVeiculosAssoc", "VeiculosAssoc", "VEICULOSASSOC", "VEICULOSASSOC_ID", "CNPJ", false, {{"PLACA", "ABC1D23"}}},
        {"TfSMVeiculosAssoc", "VeiculosAssoc", "VEICULOSASSOC", "VEICULOSASSOC_ID", "CPF", true, {{"PLACA", "ABC1D23"}}},
        {"TfSMPlano_Contas", "Plano_Contas", "PLANO_CONTAS", "PLANO_CONTAS_ID", "DOC_CLI_FOR", false, Json::object()},
        {"TfSMPlano_Contas", "Plano_Contas", "PLANO_CONTAS", "PLANO_CONTAS_ID", "DOC_CLI_FOR", true, Json::object()},
        {"TfSMEmpresas_Config", "Empresas_Config", "EMPRESAS_CONFIG", "EMPRESAS_CONFIG_ID", "CERT_CNPJ", false, Json::object()},
    };
    for (const auto& r : registros) {
        const std::string caminho = base(r.classe) + r.area;
        auto corpoCom = [&](const std::string& documento, int64_t empresa) {
            Json c = r.extra;
            c[r.chave] = 0;
            // For the companies' own register EMPRESAS_ID is the row's key, already set to 0 for a
            // new row. Writing a company there would turn the insert into a reference to an
            // existing row.
            if (r.tabela != "EMPRESAS")
                c["EMPRESAS_ID"] = empresa;
            c[r.coluna] = documento;
            return c;
        };
        for (const auto& bom : r.cpf ? cpfsBons : cnpjsBons) {
            // A company of its own: each keeps a document once. Stored as sent.
            const std::string conta = "SELECT COUNT(*) FROM " + r.tabela + " WHERE " + r.coluna + " = ?";
            // The earlier count is taken because several registers share the CLIENTES table and
            // use the same numbers, so one or more rows may already hold this document. The count
            // searches the text exactly as sent, punctuation included.
            const int64_t antes = inteiro(conta, {bom});
            EXPECT_EQ(post(caminho, corpoCom(bom, novaEmpresa())), 200) << r.classe << " " << r.coluna << " " << bom;
            EXPECT_EQ(inteiro(conta, {bom}), antes + 1) << r.classe << " " << bom;
        }
        for (const auto& mau : r.cpf ? cpfsMaus : cnpjsMaus) {
            const int64_t antes = linhas(r.tabela);
            auto res = srv_->post(caminho, corpoCom(mau, emp_).dump());
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 400) << r.classe << " " << r.coluna << " " << mau;
            // The whole answer must equal the message here, while the broader test above accepts a
            // sentence in front of it.
            EXPECT_EQ(Json::parse(res->body), naoAceita(r.coluna)) << r.classe << " " << mau;
            EXPECT_EQ(linhas(r.tabela), antes) << r.classe << " " << mau;
        }
    }
}

// A state registration follows the rule of its party's state: the principal
// address the body sends, else the one stored.
TEST_F(ValoresRecusados, AStateRegistrationIsCheckedByTheStateOfThePartysAddress)
{
    const int64_t saoPaulo = inteiro("SELECT MUNICIPIOS_ID FROM MUNICIPIOS WHERE COD_MUNICIPIO = 3550308");
    const int64_t beloHorizonte = inteiro("SELECT MUNICIPIOS_ID FROM MUNICIPIOS WHERE COD_MUNICIPIO = 3106200");
    // The municipalities must already be in the database. Without them the addresses would point
    // to nothing and the refusals below would prove nothing about the state.
    ASSERT_GT(saoPaulo, 0);
    ASSERT_GT(beloHorizonte, 0);
    // Each call takes a new CNPJ, so a repeated document cannot be the reason for a refusal.
    auto cliente = [&](const std::string& ie, int64_t municipio) {
        Json e = endereco("Rua das Inscrições", principal());
        e["MUNICIPIOS_ID"] = municipio;
        return Json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", emp_}, {"TIPO_PESSOA", "J"}, {"NOME", "Cliente " + ie},
                    {"CNPJ", cnpjUnico()}, {"INSCESTADUAL", ie}, {"Enderecos", Json::array({e})}};
    };
    // The two differ in length, 12 digits against 13, as well as in their rule. For the first, the
    // sum behind the last digit is 125, which leaves 4 modulo 11, so ending in 4 is right and the
    // ...115 tried below is not.
    const std::string ieSP = "110042490114", ieMG = "0623079040081";
    const std::string clientes = base("TfSMClientes") + "Clientes";
    EXPECT_EQ(post(clientes, cliente(ieSP, saoPaulo)), 200);
    EXPECT_EQ(post(clientes, cliente(ieMG, beloHorizonte)), 200);
    // The word for an exempt party is accepted in place of a number.
    EXPECT_EQ(post(clientes, cliente("ISENTO", saoPaulo)), 200);
    const int64_t antes = linhas("CLIENTES"), enderecos = linhas("ENDERECO");
    // The first two numbers are valid, but for the other state, so they are refused only if the
    // address is taken into account. The other two are wrong under the São Paulo rule itself.
    for (const auto& [ie, municipio] : std::vector<std::pair<std::string, int64_t>>{
             {ieMG, saoPaulo}, {ieSP, beloHorizonte}, {"110042490115", saoPaulo}, {"abc", saoPaulo}}) {
        auto r = srv_->post(clientes, cliente(ie, municipio).dump());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << ie;
        EXPECT_EQ(Json::parse(r->body), "O campo Inscrição estadual não aceita o valor enviado.") << ie;
    }
    EXPECT_EQ(linhas("CLIENTES"), antes);
    // The address travels in the same body as the customer, so it must not be stored without its
    // party.
    EXPECT_EQ(linhas("ENDERECO"), enderecos);

    // An edit without addresses: the stored one (São Paulo) decides.
    const int64_t id = inteiro("SELECT CLIENTES_ID FROM CLIENTES WHERE INSCESTADUAL = ?", {ieSP});
    // The number is valid for Minas Gerais and no address is sent, so only the stored São Paulo
    // address can cause this refusal.
    EXPECT_EQ(put(clientes + "/1", Json{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"INSCESTADUAL", ieMG}}), 400);
    EXPECT_EQ(texto("SELECT INSCESTADUAL FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), ieSP);
    // The same São Paulo number with its dots is accepted, so punctuation does not count against
    // it.
    EXPECT_EQ(put(clientes + "/1", Json{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"INSCESTADUAL", "110.042.490.114"}}), 200);
}

// A text far beyond its column (and beyond what the engine takes as a
// parameter) is refused by its length in words, before the engine sees it.
TEST_F(ValoresRecusados, ATextOf200KBIsRefusedByItsLength)
{
    const std::string clientes = base("TfSMClientes") + "Clientes";
    // 204800 is 200 x 1024 characters, against a column of 150.
    const std::string enorme(204800, 'a');
    const int64_t antes = linhas("CLIENTES");
    auto r = srv_->post(clientes, Json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", emp_}, {"TIPO_PESSOA", "J"},
                                       {"NOME", enorme}}.dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(Json::parse(r->body), "O campo Nome aceita no máximo 150 caracteres.");
    EXPECT_EQ(linhas("CLIENTES"), antes);

    ASSERT_EQ(post(clientes, Json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", emp_}, {"TIPO_PESSOA", "J"}, {"NOME", "Curto"}}), 200);
    const int64_t id = inteiro("SELECT MAX(CLIENTES_ID) FROM CLIENTES");
    // The edit must give the same message as the insert, and the name read afterwards is still the
    // short one.
    r = srv_->put(clientes + "/1", comVersao(clientes + "/1", Json{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", enorme}}).dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(Json::parse(r->body), "O campo Nome aceita no máximo 150 caracteres.");
    EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "Curto");
    // Exactly as long as the column is taken.
    EXPECT_EQ(put(clientes + "/1", Json{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", std::string(150, 'b')}}), 200);
}

} // namespace
