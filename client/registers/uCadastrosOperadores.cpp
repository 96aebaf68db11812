// The operators (users) of the system and the price tables.
//
// Operators: the password typed in the editor is sent to the server, which
// stores only its hash; the list never carries it, the editor never shows
// it, and an empty password edit keeps the stored one.
#include "client/registers/uCadastros.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"

#include <QCheckBox>
#include <QLineEdit>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;

// Builds the declaration of the users register as plain data plus four hooks: one runs after a
// query, one while the editor is built, one when it is loaded and one around the save. Nothing is
// queried here; the hooks run later with the data module, editor or control they receive.
TDeclCadastro operadores()
{
    TDeclCadastro d;
    d.Stem = "Operadores";
    d.Classe = "TfSMOperadores";
    d.Recurso = "Operadores";
    d.Titulo = "Usuários";
    d.Acao = "ActListOperadores";
    d.Listagem = TListagem_Operador;
    d.ModuloDoShell = true;
    d.Tabela = "OPERADORES";
    // the list answer has no password column: the one the save sends is added empty
    d.AposConsultar = [](TfDmCadastro& dm) {
        // The column is added only to an active table that lacks it, so running this hook again on
        // the same table does not add SENHA twice.
        auto& t = *dm.FDMemTable;
        if (t.active() && !t.findField("SENHA")) t.addField({"SENHA"});
    };
    auto& e = d.Edicao;
    e.CustomName = "OPERADORES";
    e.Chave = "OPERADORES_ID";
    e.Titulo = d.Titulo;
    e.Campos = {Cp("NOME", "Nome", E::Texto, "edNome", "Nome"),
                Cp("LOGIN", "Login", E::Texto, "edLogin", "Login"),
                Cp("SENHA", "Senha", E::Senha, "edSenha", "Senha"),
                Cp("LEMBRAR_SENHA", "Lembrar senha", E::Check, "cbLembrarSenha").Itens({"Lembrar senha"})};
    e.MontaEdicao = [](TfForEditCadastro& f) {
        auto* login = f.Ed<QLineEdit>("edLogin");
        // textEdited fires for the user's typing but not for setText, so rewriting the text here
        // does not call the handler again. setText also moves the cursor to the end, hence the
        // saved position: typing x between A and B gives AXB with the cursor back at 2 instead of
        // 3.
        QObject::connect(login, &QLineEdit::textEdited, login, [login](const QString& t) {
            const int pos = login->cursorPosition();
            login->setText(t.toUpper());
            login->setCursorPosition(pos);
        });
    };
    // the password is never shown: the edit starts empty and an empty one keeps the stored password
    e.AoCarregar = [](TfForEditCadastro& f) { f.Ed<QLineEdit>("edSenha")->clear(); };
    e.AposGravarDados = [](TControlCadastro& c) {
        auto& t = *c.FDataset;
        // Upper-cases the login once more on the record itself, because text that reaches the edit
        // by any way other than typing never passes the textEdited handler.
        t.fieldByName("LOGIN").setString(QString::fromStdString(t.fieldByName("LOGIN").asString()).toUpper().toStdString());
        // The check box is written as 1 or 0 by hand. LEMBRAR_SENHA has to stay an editor backed
        // by a QCheckBox, since the cast result is used directly.
        t.fieldByName("LEMBRAR_SENHA")
            .setInteger(qobject_cast<QCheckBox*>(c.B("LEMBRAR_SENHA")->Control())->isChecked() ? 1 : 0);
        return true;
    };
    // The grid shows the caption column of the remember flag instead of its number, and has no
    // password column.
    d.Grade = {"OPERADORES", "operadores_id",
               {{"nome", "Nome"}, {"login", "Login"}, {"lembrar_senha_caption", "Lembrar Senha"}}};
    return d;
}

TDeclCadastro precos()
{
    TDeclCadastro d;
    d.Stem = "Precos";
    d.Classe = "TfSMPrecos";
    d.Recurso = "Precos";
    d.Titulo = "Preços";
    d.Acao = "ActListPrecos";
    d.Listagem = TListagem_Precos;
    d.PorEmpresa = true;
    d.Tabela = "PRECOS";
    // These are the same eight columns that the editor below declares as E::Moeda with four
    // decimals; the two lists go together when a rate is added or removed.
    d.Decimais = {"PERC_GRIS",       "PERC_AD_VALOREM", "PERC_TRIBUTOS", "PERC_DIF_ACESSO",
                  "PERC_DIF_ENTREGA", "PERC_RESTRICAO",  "FRETE_PESO",    "DESP_ADICIONAL"};
    d.PropoeCodigo = true;
    auto& e = d.Edicao;
    e.CustomName = "PRECOS";
    e.Chave = "PRECOS_ID";
    e.Titulo = d.Titulo;
    // The group names are held in variables because the fields and e.Grupos must spell them
    // identically.
    const QString info = "Informações adicionais", taxas = "Taxas";
    e.Campos = {Cp("ID_INTERNO", "Código", E::Spin, "EdCodInterno", "Código"),
                Cp("DESCRICAO", "Descrição", E::Texto, "Ed_Descricao", "Descrição").Tam(80),
                Cp("DESP_ADICIONAL", "R$ Despesas Adic.", E::Moeda, "Ed_Desp_Adicional", "Desp. Adicionais R$/Km").Dec(4).G(taxas),
                Cp("FRETE_PESO", "R$ Frete Peso", E::Moeda, "Ed_Frete_Peso", "Frete Peso R$/Kg").Dec(4).G(taxas),
                Cp("PERC_GRIS", "% GRIS", E::Moeda, "Ed_Perc_GRIS", "% GRIS").Dec(4).G(taxas),
                Cp("PERC_AD_VALOREM", "% AD Valorem", E::Moeda, "Ed_Perc_Ad_Valorem", "% Ad Valorem").Dec(4).G(taxas),
                Cp("PERC_DIF_ACESSO", "% Dificuldade Acesso", E::Moeda, "Ed_Perc_Dif_Acesso").Dec(4).G(""),
                Cp("PERC_DIF_ENTREGA", "% Dificuldade Entrega", E::Moeda, "Ed_Perc_Dif_Entrega").Dec(4).G(""),
                Cp("PERC_RESTRICAO", "% Restrição", E::Moeda, "Ed_Perc_Restricao").Dec(4).G(""),
                Cp("PERC_TRIBUTOS", "% Tributos", E::Moeda, "Ed_Perc_Tributos", "% Tributos").Dec(4).G(taxas),
                Cp("CATEGORIA_TRANSP", "Categoria do Transporte", E::ComboItens, "Fr_CTe_Categoria_Transp",
                   "Categoria do Transporte")
                    .Cat("CTe_Categoria_Transp")
                    .G(info),
                Cp("TIPO_CARGA", "Tipo de Carga", E::ComboItens, "Fr_CTe_Tipo_Carregamento", "Tipo de Carga")
                    .Cat("CTe_Tipo_Carregamento")
                    .G(info),
                Cp("NUM_EIXOS_ID", "N° Eixos", E::ComboItens, "FrNum_Eixos", "Eixos").Cat("VeicAssoc_Num_Eixos").G(info)};
    e.Grupos = {"Dados", info, taxas};
    // Only the code, the description and two of the combos have a rule here. The number of axles
    // and the rates have none, so this list does not hold back a price left without them.
    e.Regras = {{R::ValorPositivo, "ID_INTERNO"},
                {R::Nome, "DESCRICAO"},
                {R::ItemCombo, "CATEGORIA_TRANSP"},
                {R::ItemCombo, "TIPO_CARGA"}};
    // The combos are edited by their id or code column but listed through the matching _TXT
    // columns. The access, delivery and restriction percentages are edited only and get no column.
    d.Grade = {"PRECOS", "PRECOS_ID",
               {{"ID_INTERNO", "Código", tdNenhum, ta_Direita},
                {"DESCRICAO", "Descrição"},
                {"CATEGORIA_TRANSP_TXT", "Categoria do Transporte"},
                {"TIPO_CARGA_TXT", "Tipo de Carga"},
                {"NUM_EIXOS_TXT", "N° Eixos"},
                {"PERC_GRIS", "% GRIS", tdPercentual, ta_Direita},
                {"PERC_AD_VALOREM", "% AD Valorem", tdPercentual, ta_Direita},
                {"FRETE_PESO", "R$ Frete Peso", tdNumeroReal_4, ta_Direita},
                {"PERC_TRIBUTOS", "% Tributos", tdPercentual, ta_Direita},
                {"DESP_ADICIONAL", "R$ Despesas Adic.", tdNumeroReal_4, ta_Direita}}};
    return d;
}

} // namespace

void DeclaraCadastrosOperadores(std::vector<const TDeclCadastro*>& r)
{
    // The caller receives pointers to these elements, so the array is static: it is built on the
    // first call and keeps its addresses afterwards. A second call would push the same two
    // pointers again.
    static const TDeclCadastro lista[] = {operadores(), precos()};
    // The loop variable must be a reference; with a copy, &d would point to a temporary that is
    // gone after each turn.
    for (const auto& d : lista) r.push_back(&d);
}

} // namespace trandor::client
