/*
 * Describes the register of freight destinations as data (fields, rules, grid and form hooks) and
 * connects its list to the route calculation. In the edit form the party kind decides which
 * register the party lookup shows, and a chosen party fills in the address; two signal handlers
 * keep kind, party and address in step. The functions below the declaration work on the current
 * row of the data module's list: locate moves to a row and EnderecoCompleto then reads it, so
 * nothing may move the row in between. They catch exceptions and answer with an empty value or
 * false.
 */
#include "client/freight/uDestinos.h"
#include "client/freight/uOrdensColeta.h"
#include "client/freight/uRomaneioColeta.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;

// The party lookup follows the party kind: its caption and the register it lists.
void ListaPartes(TfForEditCadastro& f)
{
    auto* kind = f.Ed<TfFrComboDataset>("FrCliForOutros");
    auto* parte = f.Ed<TfFrEditCombo>("FrCliente");
    if (!kind || !parte) return;
    const int item = kind->GetValorToInteger();
    // Kinds are compared by the id behind their caption. The test item > 0 keeps an unset kind
    // from matching a caption that yields 0.
    auto eh = [item](const char* caption) { return item > 0 && item == DmItemsCombo().LoadRotulo(caption, "TipoCadastro_Cliente"); };
    QString rotulo = "Clientes";
    // Clients are the default, used for an unset kind and for every kind other than the two tested
    // below.
    TListagem l = TListagem_Cliente;
    if (eh("Fornecedor")) {
        rotulo = "Fornecedores";
        l = TListagem_Fornecedor;
    } else if (eh("Logistica")) {
        rotulo = "Unidades de Logística";
        l = TListagem_Logistica;
    }
    if (auto* label = qobject_cast<QLabel*>(f.Grupo("Dados")->labelForField(parte))) label->setText(rotulo);
    // Lists again only when the register really changes, so a repeated call with the same kind
    // leaves the lookup as it is.
    if (parte->Listagem != l) parte->Listar(l);
}

// A chosen party gives the destination its address; none clears it.
void CopiaEnderecoParte(TfForEditCadastro& f)
{
    auto* parte = f.Ed<TfFrEditCombo>("FrCliente");
    auto* c = f.Control();
    if (!parte || !c) return;
    // With no party chosen, `campo` returns an empty text for each name, and the same loop below
    // then clears the address.
    const bool escolhida = parte->GetValorToInteger() > 0;
    auto campo = [&](const char* nome) -> std::string {
        if (!escolhida) return {};
        try {
            return parte->ValorField(nome);
        } catch (...) {
            // A field that cannot be read counts as empty, so one failure does not stop the others
            // from being copied.
            return {};
        }
    };
    // Pairs of destination field and source field in the party's register. A field without a
    // binding on the form is passed over.
    const std::pair<const char*, const char*> copias[] = {
        {"CEP", "E_CEP"},           {"ENDERECO", "E_LOGRADOURO"}, {"BAIRRO", "E_BAIRRO"},
        {"NUMERO", "E_NUMERO"},     {"COMPLEMENTO", "E_COMPLEMENTO"}, {"PAISES_ID", "E_PAISES_ID"},
        {"UF_ID", "E_ESTADOS_ID"},  {"MUNICIPIOS_ID", "E_MUNICIPIOS_ID"}};
    for (const auto& [binding, origem] : copias)
        if (auto* b = c->B(binding)) b->SetCtrlValue(Valor{campo(origem)});
}

TDeclCadastro destinos()
{
    TDeclCadastro d;
    d.Stem = "Destinos";
    d.Classe = "TfSMDestinos";
    d.Recurso = "Destinos";
    d.Titulo = "Destinos";
    d.Acao = "ActListDestinos";
    d.Listagem = TListagem_Destino;
    d.PorEmpresa = true;
    d.DuasTabelas = true;
    d.DetalhesComEmpresa = true;
    d.Tabela = "DESTINOS";
    d.ExclusaoMultipla = true;
    // The editor names given here, such as "FrCliente" and "FrCliForOutros", are the ones the form
    // hooks look up. The hooks test for null and do nothing when a name is not found, so a renamed
    // editor would silently lose its behaviour.
    d.Edicao = {"DESTINOS", "DESTINOS_ID", d.Titulo,
                {Cp("DESCRICAO", "Descrição", E::Texto, "edDesc", "Descrição"),
                 Cp("CLI_FOR_OUTROS", "Tipo de Destinatário", E::ComboItens, "FrCliForOutros", "Tipo de Destinatário")
                     .Cat("TipoCadastro_Cliente"),
                 Cp("CLIENTES_ID", "Destinatário", E::Lookup, "FrCliente", "Cliente").Lista(TListagem_Cliente),
                 Cp("CEP", "CEP", E::Externo, "edCEP"),
                 Cp("ENDERECO", "Endereço", E::Externo, "edLogradouro"),
                 Cp("NUMERO", "Número", E::Externo, "edNumero"),
                 Cp("COMPLEMENTO", "Complemento", E::Externo, "edComplemento"),
                 Cp("BAIRRO", "Bairro", E::Externo, "edBairro"),
                 Cp("PAISES_ID", "Países", E::Externo, "FrPaises"),
                 Cp("UF_ID", "UF", E::Externo, "FrUnidadesFederais"),
                 Cp("MUNICIPIOS_ID", "Cidades", E::Externo, "FrCidades"),
                 Cp("PONTO_REFERENCIA", "Ponto de Referência", E::Texto, "edPontoRef", "Ponto de Referência")},
                {{R::TextoEssencial, "DESCRICAO"},
                 {R::ItemCombo, "CLI_FOR_OUTROS"},
                 {R::EditCombo, "CLIENTES_ID"},
                 {R::Funcao, "", 0, "", [](TControlCadastro& c) {
                      // The address is checked as a whole by one rule over seven bindings, after
                      // the rules for the single fields in the list.
                      return c.Validador->ValidaEndereco(c.B("ENDERECO"), c.B("NUMERO"), c.B("BAIRRO"), c.B("CEP"),
                                                         c.B("PAISES_ID"), c.B("UF_ID"), c.B("MUNICIPIOS_ID"));
                  }}}};
    d.Edicao.Grupos = {"Dados", "Dados do Endereço"};
    d.Edicao.MontaEdicao = [](TfForEditCadastro& f) {
        // Builds the address editors under the second group; the kind handler below looks up
        // "edLogradouro" among the form's editors.
        MontaFrEndereco(f, "Dados do Endereço");
        auto* kind = f.Ed<TfFrComboDataset>("FrCliForOutros");
        auto* parte = f.Ed<TfFrEditCombo>("FrCliente");
        if (kind)
            QObject::connect(kind, &TfFrComboDataset::valorMudou, &f, [&f] {
                // A party chosen before its kind stays chosen when it is of that kind, and
                // brings its address when the destination has none yet.
                auto* p = f.Ed<TfFrEditCombo>("FrCliente");
                // The value is saved before ListaPartes can switch the register and is then set
                // again on the list now shown.
                const std::string antes = p ? p->GetValor() : std::string();
                ListaPartes(f);
                if (!p || antes.empty()) return;
                p->SetValor(antes);
                auto* rua = f.Ed<QLineEdit>("edLogradouro");
                // The party must have both an id and a text in the register now listed. The street
                // alone decides whether the destination already has an address; one that is filled
                // in is not overwritten here, unlike when a party is picked.
                if (p->GetValorToInteger() > 0 && !p->GetValor_Texto().empty() && rua && rua->text().trimmed().isEmpty())
                    CopiaEnderecoParte(f);
            });
        if (parte)
            QObject::connect(parte, &TfFrEditComboDataset::selecionado, &f, [&f] {
                // A party picked with no kind chosen yet gives the kind of the register it came from.
                auto* k = f.Ed<TfFrComboDataset>("FrCliForOutros");
                auto* p = f.Ed<TfFrEditCombo>("FrCliente");
                // Only an unset kind is filled in; a kind the user has chosen is left alone.
                if (k && p && k->GetValorToInteger() <= 0 && p->GetValorToInteger() > 0) {
                    // The lookup's current register tells the kind, with "Cliente" for anything
                    // but suppliers and logistics units.
                    const char* tipo = p->Listagem == TListagem_Fornecedor  ? "Fornecedor"
                                       : p->Listagem == TListagem_Logistica ? "Logistica"
                                                                            : "Cliente";
                    k->SetValor(Valor{int64_t{DmItemsCombo().LoadRotulo(tipo, "TipoCadastro_Cliente")}});
                }
                // Runs on every pick, so a newly picked party replaces the address of the one
                // before, and clearing the party clears the address.
                CopiaEnderecoParte(f);
            });
    };
    // A stored destination lists the parties of its own kind.
    d.Edicao.AoCarregar = [](TfForEditCadastro& f) { ListaPartes(f); };
    d.Grade = {"DESTINOS", "DESTINOS_ID",
               {{"CLI_FOR_OUTROS_TXT", "Tipo"},
                {"DESCRICAO", "Descrição"},
                {"COD_NOME", "Cliente"},
                {"ENDERECO", "Endereço"},
                {"NUMERO", "Número", tdNenhum, ta_Direita},
                {"COMPLEMENTO", "Complemento"},
                {"BAIRRO", "Bairro"},
                {"CEP", "CEP", tdNenhum, ta_Direita},
                {"NOME_MUNICIPIO", "Municipios"},
                {"UF", "UF"},
                {"PONTO_REFERENCIA", "Referencia"}}};
    return d;
}

// A column absent from the list reads as an empty text, so callers need no test of their own.
std::string texto(platform::dataset::Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    return f ? f->asString() : std::string();
}

} // namespace

const TDeclCadastro& DeclDestinos()
{
    // Built on first use and kept until the program ends, so the reference handed out stays valid
    // for the register and the data module.
    static const TDeclCadastro d = destinos();
    return d;
}

TfDmCadastro& DmDestinos() { return DmCadastro(DeclDestinos()); }

// Joins the address columns of the current row with single spaces, in the order street, number,
// district, city, state, postal code. The caller must place the row first; an inactive or empty
// list gives an empty text.
std::string EnderecoCompleto(TfDmCadastro& dm)
{
    try {
        auto& t = dm.Lista();
        if (!t.active() || t.isEmpty()) return {};
        std::string r;
        for (const char* campo : {"ENDERECO", "NUMERO", "BAIRRO", "NOME_MUNICIPIO", "UF", "CEP"}) {
            // Among these names only ENDERECO, the first, begins with E, so every column but the
            // first gets a space before it. Another name beginning with E would lose its
            // separator.
            if (campo[0] != 'E') r += ' ';
            r += texto(t, campo);
        }
        return r;
    } catch (...) {
        return {};
    }
}

// Looks in the loaded list first and asks the server only when the client is not there. A match in
// the list also makes that row the current one.
bool ChecaDestinos(TfDmCadastro& dm, int AClientes_Id)
{
    try {
        auto& t = dm.Lista();
        if (t.active() && t.findField("CLIENTES_ID") && t.locate({"CLIENTES_ID"}, {int64_t{AClientes_Id}}))
            return true;
        auto r = TProxyServidor("TfSMDestinos")
                     .Chama("ChecaDestinos", {std::to_string(EmpresaId), std::to_string(AClientes_Id), "Cliente"});
        // The list is loaded again after the server call whatever the answer was. An exception
        // here ends in the catch and gives false, even if the server had said yes.
        dm.Consultar(0);
        return RespostaBooleana(r);
    } catch (...) {
        return false;
    }
}

// The returned function keeps a reference to `dm`, so the data module must outlive any
// TCalculaRotas that holds it. Each lookup moves the list's current row.
TCalculaRotas::TLocalizaLugar LocalizaLugarDestinos(TfDmCadastro& dm)
{
    return [&dm](int id, TCalculaRotas::TIdLugar tipo) -> std::optional<TCalculaRotas::TLugar> {
        try {
            auto& t = dm.Lista();
            // Loads the list on first need; later lookups use the rows already there.
            if (!t.active() || t.fieldCount() == 0) dm.Consultar(0);
            if (!t.active() || t.isEmpty()) return std::nullopt;
            // The same number can be a destination id and a client id, so the kind chooses the
            // column to search.
            const char* chave = tipo == TCalculaRotas::TIdLugar::Cliente ? "CLIENTES_ID" : "DESTINOS_ID";
            if (!t.locate({chave}, {int64_t{id}})) return std::nullopt;
            // Both values come from the row just located. The destination id is returned even for
            // a client lookup, so TCalculaRotas compares ids of one kind when it looks for
            // duplicates.
            return TCalculaRotas::TLugar{static_cast<int>(t.fieldByName("DESTINOS_ID").asInteger()),
                                         EnderecoCompleto(dm)};
        } catch (...) {
            return std::nullopt;
        }
    };
}

void RegistraOrcamentos();

// Single entry point that registers the freight screens: destinations, quotes, and the two kinds
// of collection order.
void RegistraFrete()
{
    RegistraCadastro(DeclDestinos());
    RegistraOrcamentos();
    RegistraOrdColeta();
    RegistraOrdColeta_Saida();
}

} // namespace trandor::client
