// The detail answer of every register with details, field by field, against
// the rows its own statements give read one by one: the row of the list with
// the principal address chosen by the plain rule (the first candidate of the
// principal kind or of none, active or of no status, in that order, then by
// key), and each child's rows of it in key order. Clients with several
// addresses (principal and not), with none, and with nulls.
#include "ApoioCadastros.h"

#include "bench/Semeadura.h"
#include "platform/dataset/JsonCodec.h"
#include "server/core/RegistroClasses.h"
#include "server/services/uSMCadastro.h"
#include "server/services/uSMClientes.h"

#include "common/DateTime.h"

#include <memory>

using namespace trandor::test;
using platform::dataset::Value;
using trandor::server::RegistroClasses;
using trandor::server::TfSMCadastro;

namespace {

class DetalhesCadastros : public CadastrosTeste {
protected:
    static void SetUpTestSuite()
    {
        CadastrosTeste::SetUpTestSuite();
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query e(
            tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Detalhes', 72) RETURNING EMPRESAS_ID");
        e.execute();
        emp_ = std::get<int64_t>(e.returnedValue("EMPRESAS_ID"));
        platform::firebird::Query c(
            tx, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, ID_INTERNO, NOME, NOMEFANTASIA, TIPO_PESSOA, CNPJ, CPF,"
                " FONE, TIPOCADASTRO_ID, STATUS, DATA_NASCIMENTO) VALUES (0, :EMP, :N, :NOME, :NOME, :PESSOA, :CNPJ,"
                " :CPF, :FONE, (SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = 'TipoCadastro_Cliente' AND"
                " CAPTION = 'Cliente'), :STATUS, :NASC) RETURNING CLIENTES_ID");
        auto cliente = [&](int n, Value nome, Value pessoa, Value status) {
            c.set("EMP", Value{emp_});
            c.set("N", Value{int64_t{200 + n}});
            c.set("NOME", nome);
            c.set("PESSOA", pessoa);
            c.set("CNPJ", pessoa == Value{std::string("J")} ? Value{trandor::bench::CNPJValido(7200 + n)} : Value{});
            c.set("CPF", pessoa == Value{std::string("F")} ? Value{std::string("52998224725")} : Value{});
            c.set("FONE", nome.index() == 0 ? Value{} : Value{std::string("1133334444")});
            c.set("STATUS", status);
            c.set("NASC", nome.index() == 0 ? Value{} : Value{trandor::Date{1980, 5, 17}});
            c.execute();
            return std::get<int64_t>(c.returnedValue("CLIENTES_ID"));
        };
        platform::firebird::Query en(
            tx, "INSERT INTO ENDERECO (ENDERECO_ID, CLIENTES_ID, TIPO_ENDERECO_ID, STATUS, CEP, LOGRADOURO, NUMERO,"
                " BAIRRO, MUNICIPIOS_ID, PAISES_ID) VALUES (0, :CLI, :TIPO, :STATUS, :CEP, :RUA, :NUM, :BAIRRO, :MUN,"
                " :PAIS) RETURNING ENDERECO_ID");
        auto endereco = [&](int64_t cli, Value tipo, Value status, const std::string& rua, Value municipio) {
            en.set("CLI", Value{cli});
            en.set("TIPO", tipo);
            en.set("STATUS", status);
            en.set("CEP", municipio.index() == 0 ? Value{} : Value{std::string("01001000")});
            en.set("RUA", Value{rua});
            en.set("NUM", municipio.index() == 0 ? Value{} : Value{std::string("10")});
            en.set("BAIRRO", municipio.index() == 0 ? Value{} : Value{std::string("Centro")});
            en.set("MUN", municipio);
            en.set("PAIS", municipio.index() == 0 ? Value{} : Value{int64_t{1}});
            en.execute();
            return std::get<int64_t>(en.returnedValue("ENDERECO_ID"));
        };
        const Value p{principal()}, entrega{itemCombo("Entrega", "Tipo_Endereco")}, nulo{};
        const Value s{std::string("S")}, n{std::string("N")};
        // Several addresses: of another kind, of no kind and no status, of the
        // principal kind with no status, inactive, and two active principal
        // ones: the first active principal one is the principal address.
        varios_ = cliente(1, Value{std::string("Vários")}, Value{std::string("J")}, s);
        endereco(varios_, entrega, s, "Rua de Entrega", Value{int64_t{2}});
        endereco(varios_, nulo, nulo, "Rua Sem Tipo", Value{int64_t{3}});
        endereco(varios_, p, nulo, "Rua Sem Situação", Value{int64_t{4}});
        endereco(varios_, p, n, "Rua Inativa", Value{int64_t{5}});
        principalDeVarios_ = endereco(varios_, p, s, "Rua Principal", Value{int64_t{6}});
        endereco(varios_, p, s, "Rua Principal Seguinte", Value{int64_t{7}});
        // Candidates of lower rank only: the one of no kind wins over none.
        semTipo_ = cliente(2, Value{std::string("Sem Tipo")}, Value{std::string("F")}, s);
        endereco(semTipo_, entrega, s, "Rua de Entrega", Value{int64_t{2}});
        endereco(semTipo_, nulo, s, "Rua Sem Tipo Ativa", Value{int64_t{8}});
        endereco(semTipo_, nulo, nulo, "Rua Sem Nada", Value{int64_t{9}});
        // No address at all.
        semEndereco_ = cliente(3, Value{std::string("Sem Endereço")}, Value{std::string("J")}, s);
        // Nulls: a row of few values, whose only address has no kind, no
        // status and no town (its town, state and country columns are null).
        nulos_ = cliente(4, Value{}, Value{}, Value{});
        endereco(nulos_, nulo, nulo, "Rua Sem Cidade", Value{});
        // Only addresses that cannot be the principal one.
        naoCandidato_ = cliente(5, Value{std::string("Não Candidato")}, Value{std::string("J")}, n);
        endereco(naoCandidato_, entrega, s, "Rua de Entrega", Value{int64_t{2}});
        endereco(naoCandidato_, p, n, "Rua Inativa", Value{int64_t{5}});
        // Contacts, one with a department.
        platform::firebird::Query co(tx, "INSERT INTO CONTATOS (CONTATOS_ID, CLIENTES_ID, ID_INTERNO, NOME_CONTATO,"
                                         " EMAIL, DEPARTAMENTO_ID) VALUES (0, :CLI, :N, :NOME, :EMAIL, :DEP)");
        const int64_t departamento = inteiro("SELECT MIN(DEPARTAMENTO_ID) FROM DEPARTAMENTO");
        for (int i = 1; i <= 2; ++i) {
            co.set("CLI", Value{varios_});
            co.set("N", Value{int64_t{i}});
            co.set("NOME", Value{"Contato " + std::to_string(i)});
            co.set("EMAIL", i == 1 ? Value{std::string("contato@x.com.br")} : Value{});
            co.set("DEP", i == 1 && departamento > 0 ? Value{departamento} : Value{});
            co.execute();
        }
        tx.commit();
    }

    // The rows a register's own statements give for row `id`, read one by
    // one: the row as the list reads it, with the principal address chosen
    // by a subquery of the plain rule (ordered candidates, the first one),
    // and each child's rows of it in key order; as the wire writes them.
    static Json esperado(const TfSMCadastro& cadastro, int64_t empresa, int64_t id)
    {
        const auto& d = cadastro.Declaracao();
        std::string sql = d.sqlLista;
        const std::string juncao = trandor::server::JuncaoEnderecoPrincipal(d.alias, d.chave);
        if (const auto i = sql.find(juncao); i != std::string::npos)
            sql.replace(i, juncao.size(),
                        " LEFT JOIN ENDERECO E ON E.ENDERECO_ID = " +
                            trandor::server::SubconsultaEnderecoPrincipal(d.alias, d.chave));
        sql += " AND " + d.alias + "." + d.chave + " = :CHAVE_REGISTRO";
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b, {.readOnly = true});
        platform::firebird::Query q(tx, sql);
        q.set("CHAVE_REGISTRO", Value{id});
        if (q.hasParam("EMPRESAS_ID"))
            q.set("EMPRESAS_ID", Value{empresa});
        if (q.hasParam("TIPO_ENDERECO_ID"))
            q.set("TIPO_ENDERECO_ID", Value{principal()});
        if (q.hasParam("TIPOCADASTRO_ID")) {
            // The parties' registers: each reads the parties of its own kind.
            const std::pair<const char*, const char*> tipos[] = {
                {"TfSMClientes", "Cliente"}, {"TfSMFornecedores", "Fornecedor"}, {"TfSMLogistica", "Logistica"}};
            const char* tipo = nullptr;
            for (const auto& [classe, caption] : tipos)
                if (d.classe == classe)
                    tipo = caption;
            EXPECT_TRUE(tipo) << d.classe;
            q.set("TIPOCADASTRO_ID", Value{tipo ? itemCombo(tipo, "TipoCadastro_Cliente") : int64_t{0}});
        }
        platform::dataset::Dataset ds = q.open("FDQuery" + d.area);
        for (const auto& f : d.filhos) {
            platform::firebird::Query fq(tx, f.sql + " WHERE " + f.alias + "." + f.ligacao + " = :PAI ORDER BY " +
                                                 f.alias + "." + f.chave);
            fq.set("PAI", Value{id});
            ds.addDetail(f.nome, std::make_shared<platform::dataset::Dataset>(fq.open("FDQuery" + f.nome)),
                         {{d.chave, f.ligacao}});
        }
        return Json::parse(platform::dataset::toJson(ds));
    }

    // The two answers pair by pair, in order, names and values.
    static void confere(const Json& obtido, const Json& esperada, const std::string& onde)
    {
        ASSERT_TRUE(obtido.is_array() && esperada.is_array()) << onde;
        ASSERT_EQ(obtido.size(), esperada.size()) << onde << ": " << obtido.dump();
        for (size_t r = 0; r < obtido.size(); ++r) {
            const Json& a = obtido[r];
            const Json& e = esperada[r];
            ASSERT_EQ(a.size(), e.size()) << onde << " row " << r << ": " << a.dump() << "\n" << e.dump();
            auto ia = a.begin();
            for (auto ie = e.begin(); ie != e.end(); ++ie, ++ia) {
                ASSERT_EQ(ia.key(), ie.key()) << onde << " row " << r;
                if (ie->is_array())
                    confere(*ia, *ie, onde + " " + ie.key());
                else
                    EXPECT_EQ(*ia, *ie) << onde << " row " << r << " " << ie.key();
            }
        }
    }

    static Json detalhe(int64_t id)
    {
        return get(base("TfSMClientes") + "Clientes_Detalhes/" + std::to_string(emp_) + "/" + std::to_string(id));
    }

    static int64_t emp_, varios_, principalDeVarios_, semTipo_, semEndereco_, nulos_, naoCandidato_;
};
int64_t DetalhesCadastros::emp_ = 0;
int64_t DetalhesCadastros::varios_ = 0;
int64_t DetalhesCadastros::principalDeVarios_ = 0;
int64_t DetalhesCadastros::semTipo_ = 0;
int64_t DetalhesCadastros::semEndereco_ = 0;
int64_t DetalhesCadastros::nulos_ = 0;
int64_t DetalhesCadastros::naoCandidato_ = 0;

TEST_F(DetalhesCadastros, ClientDetailIsItsRowWithThePrincipalAddressAndItsChildren)
{
    trandor::server::TfSMClientes clientes;
    struct Caso {
        const char* nome;
        int64_t id;
        const char* logradouro;   // the principal address's street; null when it has none
        size_t enderecos, contatos;
    };
    const Caso casos[] = {
        {"several addresses", varios_, "Rua Principal", 6, 2},
        {"candidates of no kind only", semTipo_, "Rua Sem Tipo Ativa", 3, 0},
        {"no address", semEndereco_, nullptr, 0, 0},
        {"nulls", nulos_, "Rua Sem Cidade", 1, 0},
        {"no candidate", naoCandidato_, nullptr, 2, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Json obtido = detalhe(c.id);
        confere(obtido, esperado(clientes, emp_, c.id), c.nome);
        ASSERT_EQ(obtido.size(), 1u);
        const Json& linha = obtido[0];
        EXPECT_EQ(linha["CLIENTES_ID"], c.id);
        if (c.logradouro)
            EXPECT_EQ(linha["E_LOGRADOURO"], c.logradouro);
        else
            EXPECT_TRUE(linha["E_LOGRADOURO"].is_null()) << linha.dump();
        // A child with no rows travels as the wire's empty dataset: one object.
        EXPECT_EQ(linha["Enderecos"].size(), std::max<size_t>(c.enderecos, 1)) << linha["Enderecos"].dump();
        EXPECT_EQ(linha["Contatos"].size(), std::max<size_t>(c.contatos, 1)) << linha["Contatos"].dump();
    }
    // The principal address's own columns, from its row.
    const Json linha = detalhe(varios_)[0];
    EXPECT_EQ(linha["E_MUNICIPIOS_ID"], 6);
    EXPECT_EQ(linha["E_CEP"], "01001000");
    bool achou = false;
    for (const Json& e : linha["Enderecos"])
        if (e["ENDERECO_ID"] == principalDeVarios_) {
            achou = true;
            EXPECT_EQ(e["LOGRADOURO"], linha["E_LOGRADOURO"]);
        }
    EXPECT_TRUE(achou);
    // The row of nulls keeps every column, each as its kind travels empty.
    const Json nulos = detalhe(nulos_)[0];
    EXPECT_TRUE(nulos["NOME"].is_null());
    EXPECT_TRUE(nulos["E_NOME_MUNICIPIO"].is_null());
    EXPECT_EQ(nulos["COD_NOME"], "204 - ");
    // Another company's key answers no row, as the list would.
    const Json alheio =
        get(base("TfSMClientes") + "Clientes_Detalhes/" + std::to_string(emp_ + 1000) + "/" + std::to_string(varios_));
    confere(alheio, esperado(clientes, emp_ + 1000, varios_), "another company");
}

// Every register with details, each row of its list: the detail answer is
// what its own statements give read one by one.
TEST_F(DetalhesCadastros, EveryRegisterDetailIsWhatItsStatementsGive)
{
    // The company's own principal address, of no status.
    executa("INSERT INTO ENDERECO (ENDERECO_ID, EMPRESAS_ID, TIPO_ENDERECO_ID, LOGRADOURO) VALUES (0, ?, ?, ?)",
            {Value{emp_}, Value{principal()}, Value{std::string("Rua da Empresa")}});
    int registros = 0, linhasVistas = 0;
    for (const auto& classe : RegistroClasses::instancia().classes()) {
        auto resolvida = RegistroClasses::instancia().resolve(classe, "EchoString");
        if (!resolvida)
            continue;
        auto instancia = resolvida->criar();
        const auto* cadastro = dynamic_cast<const TfSMCadastro*>(instancia.get());
        if (!cadastro || !cadastro->Declaracao().temDetalhes)
            continue;
        const auto& d = cadastro->Declaracao();
        ++registros;
        const std::string empresa = d.colunaEmpresa.empty() ? std::string() : std::to_string(emp_) + "/";
        std::string sqlChaves = "SELECT FIRST 20 " + d.chave + " FROM " + d.tabela;
        if (!d.colunaEmpresa.empty())
            sqlChaves += " WHERE " + d.colunaEmpresa + " = " + std::to_string(emp_);
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        auto chaves = platform::firebird::Query(tx, sqlChaves + " ORDER BY " + d.chave).open();
        for (chaves.first(); !chaves.eof(); chaves.next()) {
            const int64_t id = chaves.field(0).asInteger();
            const std::string onde = classe + " " + std::to_string(id);
            confere(get(base(classe) + d.area + "_Detalhes/" + empresa + std::to_string(id)),
                    esperado(*cadastro, emp_, id), onde);
            ++linhasVistas;
        }
    }
    EXPECT_GE(registros, 8);
    EXPECT_GE(linhasVistas, 8);
}

} // namespace
