/*
 * Turns a pair of date editors into day serials and a filter condition on NomeCampo. The header's
 * presets go through periodo, which sets both editors, and each change reaches a virtual hook
 * unless another hook is already running.
 */
#include "client/framework/uFrDataIniFin.h"

#include "common/uFuncoes.h"

#include <QHBoxLayout>
#include <QLabel>

namespace trandor::client {

namespace {
std::function<QDate()>& hoje()
{
    static std::function<QDate()> f;
    return f;
}
// Counts days from 30/12/1899, so 01/01/1900 gives 2 and a blank editor gives 0.
int serial(const TDateEdit* e) { return e->Vazio() ? 0 : static_cast<int>(QDate(1899, 12, 30).daysTo(e->date())); }
} // namespace

void TfFrDataIniFin::SetHoje(std::function<QDate()> f) { hoje() = std::move(f); }

TfFrDataIniFin::TfFrDataIniFin(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    auto* h = new QHBoxLayout();
    edIni = new TDateEdit(this);
    edIni->setObjectName("edIni");
    edFin = new TDateEdit(this);
    edFin->setObjectName("edFin");
    h->addWidget(new QLabel("Data Inicial", this));
    h->addWidget(edIni);
    h->addWidget(new QLabel("Data Final", this));
    h->addWidget(edFin);
    LayoutControlGroup_Root->addLayout(h);
    connect(edIni, &QDateEdit::dateChanged, this, [this] {
        // Both handlers test both flags, so a hook may set either date without starting the other
        // hook or itself again.
        if (bChangeIni || bChangeFin) return;
        bChangeIni = true;
        AoMudarInicio();
        bChangeIni = false;
    });
    connect(edFin, &QDateEdit::dateChanged, this, [this] {
        if (bChangeIni || bChangeFin) return;
        bChangeFin = true;
        AoMudarFim();
        bChangeFin = false;
    });
}

void TfFrDataIniFin::periodo(int ini, int fin)
{
    QDate d = hoje() ? hoje()() : QDate::currentDate();
    // The start hook can run here while edFin still holds its old date.
    edIni->setDate(d.addDays(ini));
    edFin->setDate(d.addDays(fin));
}

int TfFrDataIniFin::DataInicial() const { return serial(edIni); }
int TfFrDataIniFin::DataFinal() const { return serial(edFin); }
QDate TfFrDataIniFin::Data_Inicial() const { return edIni->Vazio() ? QDate() : edIni->date(); }
QDate TfFrDataIniFin::Data_Final() const { return edFin->Vazio() ? QDate() : edFin->date(); }

std::string TfFrDataIniFin::ClausulaSQL() const
{
    if (NomeCampo.empty()) return {};
    std::string r;
    // A blank side adds no bound. With 01/01/2024 as the start, the condition compares the field
    // with 45292.
    if (DataInicial() > 0)
        AdicionaFiltro(r, "(" + NomeCampo + " >= " + std::to_string(DataInicial()) + ")", "and", false);
    if (DataFinal() > 0)
        AdicionaFiltro(r, "(" + NomeCampo + " <= " + std::to_string(DataFinal()) + ")", "and", false);
    return r;
}

} // namespace trandor::client
