/*
 * Keeps one downloaded table of captioned items in memory and answers lookups from it, alongside
 * free helpers that reshape or clean datasets. Each lookup goes through Carrega, which asks the
 * server only while the table is not loaded. The lookups share that table, its filter and its
 * cursor, so a filter set for one has to come off before the next. RetornaTempoPermanencia depends
 * on the cursor position that Localiza leaves behind.
 */
#include "client/framework/uDmItemsCombo.h"

#include <set>

#include "client/shell/uTrataErros.h"
#include "client/framework/uControlBase.h"
#include "common/uFuncoes.h"

namespace trandor::client {

TfDmItemsCombo* fDmItemsCombo = nullptr;

// Creates the module on first use. Once the destructor has cleared the pointer, the next call
// builds a new module with an unloaded table.
TfDmItemsCombo& DmItemsCombo()
{
    if (!fDmItemsCombo) fDmItemsCombo = new TfDmItemsCombo();
    return *fDmItemsCombo;
}

// Rebuilds the table around the changed definition: rows are copied out, fields cleared and added
// again, then the rows appended converted. A missing column, or one already Bcd, Money or Float,
// leaves the table untouched.
void ForcaDecimal(Dataset& t, const std::string& campo, platform::dataset::FieldKind tipo)
{
    const int i = t.fieldIndex(campo);
    if (i < 0) return;
    auto defs = t.fieldDefs();
    const auto k = defs[i].kind;
    if (k == platform::dataset::FieldKind::Bcd || k == platform::dataset::FieldKind::Money || k == platform::dataset::FieldKind::Float) return;
    std::vector<std::vector<platform::dataset::Value>> linhas;
    // The copies must be taken before clearFields, since the rows are appended again from them.
    for (int r = 0; r < t.rawRowCount(); ++r) linhas.push_back(t.rawRow(r));
    defs[i].kind = tipo;
    defs[i].scale = tipo == platform::dataset::FieldKind::Money ? 2 : 4;
    t.disableControls();
    t.clearFields();
    for (auto& d : defs) t.addField(d);
    for (auto& l : linhas) {
        auto& v = l[i];
        int64_t n = 0;
        if (auto* d = std::get_if<double>(&v)) v = trandor::Currency::fromDouble(*d);
        else if (ValorParaInteiro(v, n)) v = trandor::Currency::fromInt(n);
        else if (auto* s = std::get_if<std::string>(&v)) {
            auto c = trandor::Currency::parse(*s);
            // Text that does not parse as a number becomes NULL, as does any other kind that
            // cannot be converted.
            v = c ? platform::dataset::Value(*c) : platform::dataset::Value{};
        } else if (!std::holds_alternative<trandor::Currency>(v)) v = platform::dataset::Value{};
        t.appendRow(std::move(l));
    }
    t.enableControls();
}

int ProximoIdNegativo(Dataset& t, const std::string& chave)
{
    // the first of -1, -2, -3, … that the table does not hold yet
    std::set<int64_t> usados;
    const int i = t.fieldIndex(chave);
    // Without the key column the set stays empty and the answer is -1. With keys -1, -3 and 5 the
    // set holds -1 and -3, so the result is -2.
    if (i >= 0)
        for (int r = 0; r < t.rawRowCount(); ++r) {
            int64_t n = 0;
            if (ValorParaInteiro(t.rawRow(r)[i], n) && n < 0) usados.insert(n);
        }
    int id = -1;
    while (usados.count(id)) --id;
    return id;
}

void DescartaLinhaVazia(Dataset& t)
{
    if (!t.active() || t.fieldCount() == 0 || t.rawRowCount() != 1) return;
    const auto& v = t.rawRow(0)[0];
    int64_t n = 0;
    bool vazia = std::holds_alternative<std::monostate>(v) || (ValorParaInteiro(v, n) && n == 0);
    if (!vazia) return;
    t.disableControls();
    t.emptyDataset();
    t.enableControls();
}

void TiraLinhasDoFio(nlohmann::ordered_json& objeto, Dataset& ds)
{
    for (const auto& l : ds.details()) {
        auto it = objeto.find(l.name);
        if (it == objeto.end() || !it->is_array() || !l.detail || l.detail->fieldCount() == 0)
            continue;
        Dataset& t = *l.detail;
        const std::string chave = t.fieldDefs()[0].name;
        const int i = t.fieldIndex(chave);
        // A genuine row with key 0 makes blank keys ambiguous, so the list then keeps all its
        // entries.
        bool temZero = false;
        for (int r = 0; r < t.rawRowCount() && !temZero; ++r) {
            int64_t n = -1;
            temZero = ValorParaInteiro(t.rawRow(r)[i], n) && n == 0;
        }
        auto linhas = nlohmann::ordered_json::array();
        for (auto& e : *it) {
            const auto k = e.find(chave);
            // A blank key may arrive as absent, null, numeric 0, an empty string or "0".
            const bool semChave = k == e.end() || k->is_null() || (k->is_number() && k->get<double>() == 0) ||
                                  (k->is_string() && (k->get<std::string>().empty() || k->get<std::string>() == "0"));
            if (semChave && !temZero)
                continue;
            // Nested lists are cleaned before the entry is moved into the new array; afterwards
            // `e` no longer holds them.
            TiraLinhasDoFio(e, t);
            linhas.push_back(std::move(e));
        }
        *it = std::move(linhas);
    }
}

void CopiaFiltrado(Dataset& origem, const std::string& filtro, Dataset& destino)
{
    origem.setFilter(filtro);
    origem.setFiltered(true);
    try {
        destino.copyFrom(origem, true);
    } catch (...) {
        // The filter comes off before rethrowing, because the caller's table outlives the failed
        // copy.
        origem.setFiltered(false);
        origem.setFilter("");
        throw;
    }
    origem.setFiltered(false);
    origem.setFilter("");
}

TfDmItemsCombo::TfDmItemsCombo() { FDMemTableItemsCombo = NovaTabela("FDMemTableItemsCombo"); }

TfDmItemsCombo::~TfDmItemsCombo()
{
    // Clears the global only when it points to this instance, so destroying another one leaves it
    // valid.
    if (fDmItemsCombo == this) fDmItemsCombo = nullptr;
}

namespace {
std::string limpo(const std::string& s)
{
    return AparaTexto(RetiraAcentos(s));
}
} // namespace

bool TfDmItemsCombo::Carrega()
{
    auto& t = *FDMemTableItemsCombo;
    // Columns, not rows, mark the table as loaded: an empty answer that kept its columns is not
    // requested again.
    if (t.active() && t.fieldCount() > 0) return true;
    t.close();
    if (!Executar_Requisicao("TfServerMethods", "ItemsCombo", &t, 0, nullptr, roGet, false) || t.fieldCount() == 0) {
        Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK);
        // Dropping the fields makes the test at the top fail, so the next call tries the server
        // again.
        t.clearFields();
        return false;
    }
    DescartaLinhaVazia(t);
    return true;
}

// When loading fails or the table is empty, DataSet is left as it was. Exceptions are swallowed,
// so the caller gets no sign of a failed copy.
void TfDmItemsCombo::Consultar_ItemCombo(Dataset* DataSet, const std::string& NomeCampo)
{
    try {
        if (!Carrega() || !DataSet) return;
        auto& t = *FDMemTableItemsCombo;
        if (t.isEmpty()) return;
        CopiaFiltrado(t, "NOMECAMPO = " + QuotedStr(NomeCampo), *DataSet);
    } catch (...) {
    }
}

int TfDmItemsCombo::LoadRotulo(const std::string& Rotulo, const std::string& Grupo)
{
    int r = 0;
    try {
        if (!Carrega()) return 0;
        auto& t = *FDMemTableItemsCombo;
        if (t.isEmpty()) return 0;
        t.setFilter("NOMECAMPO = " + QuotedStr(Grupo));
        t.setFiltered(true);
        std::string alvo = limpo(Rotulo);
        for (t.first(); !t.eof(); t.next()) {
            if (limpo(t.fieldByName("CAPTION").asString()) == alvo) {
                r = static_cast<int>(t.fieldByName("ITEMSCOMBO_ID").asInteger());
                // Leaves the loop instead of returning, so the filter is still removed below. With
                // duplicate captions the first match wins.
                break;
            }
        }
        t.setFiltered(false);
        t.setFilter("");
    } catch (...) {
        FDMemTableItemsCombo->setFiltered(false);
        return 0;
    }
    return r;
}

// Success moves the shared table's cursor to the item, whose fields can then be read directly.
bool TfDmItemsCombo::Localiza(int aid)
{
    if (!Carrega()) return false;
    auto& t = *FDMemTableItemsCombo;
    if (t.isEmpty()) return false;
    return t.locate({"ITEMSCOMBO_ID"}, {int64_t{aid}});
}

// The result is a fraction of a day: "1 Hora" gives 1/24, about 0.0416667. Captions must match
// exactly, accents and case included; an unknown caption gives 0, just like an unknown id.
double TfDmItemsCombo::RetornaTempoPermanencia(int aid)
{
    if (!Localiza(aid)) return 0;
    static const std::pair<const char*, double> tabela[] = {
        {"5 Minutos", 0.00347222}, {"15 Minutos", 0.0104167}, {"30 Minutos", 0.0208333}, {"45 Minutos", 0.03125},
        {"1 Hora", 0.0416667},     {"2 Horas", 0.0833333},    {"3 Horas", 0.125},       {"4 Horas", 0.166667},
    };
    std::string c = FDMemTableItemsCombo->fieldByName("CAPTION").asString();
    for (auto& [cap, dias] : tabela)
        if (c == cap) return dias;
    return 0;
}

} // namespace trandor::client
