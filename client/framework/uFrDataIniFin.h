// TfFrDataIniFin: a start/end date pair with ready-made periods and the
// filter condition on a date field that list and report filters read.
#pragma once
#include "client/framework/uEditores.h"
#include "client/framework/uFrLayoutCtrl.h"

namespace trandor::client {

class TfFrDataIniFin : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrDataIniFin(QWidget* parent = nullptr);
    TDateEdit* edIni = nullptr;
    TDateEdit* edFin = nullptr;
    std::string NomeCampo;

    void Ins_Ult6Dias() { periodo(-6, 0); }
    void Ins_Ult30Dias() { periodo(-30, 0); }
    void Ins_Prox6Dias() { periodo(0, 6); }
    void Ins_Prox30Dias() { periodo(0, 30); }
    void Ins_Ult30DiasProx30Dias() { periodo(-30, 30); }
    void Ins_Ult60DiasProx60Dias() { periodo(-60, 60); }
    void Ins_Ult90DiasProx90Dias() { periodo(-90, 90); }

    int DataInicial() const;   // day serial (0 = 30/12/1899); 0 when blank
    int DataFinal() const;
    QDate Data_Inicial() const;
    QDate Data_Final() const;
    std::string ClausulaSQL() const;

    // Today's date for the presets (replaceable for tests).
    static void SetHoje(std::function<QDate()> f);

protected:
    virtual void AoMudarInicio() {}
    virtual void AoMudarFim() {}

private:
    void periodo(int ini, int fin);
    bool bChangeIni = false;
    bool bChangeFin = false;
};

} // namespace trandor::client
