// The fleet report screens: the expense chart per vehicle (a pie per year),
// the average fuel consumption per vehicle (a bar chart per vehicle) and the
// expenses and occurrences per vehicle with a section per kind of cost.
#pragma once
#include "client/reports/uForRelGerencial.h"

#include <array>
#include <optional>

namespace trandor::client {

// The kilometres, litres and average of a fuel or oil-change section of one
// vehicle: kilometres add KM_VERIF - KM_ANTERIOR of the rows with a previous
// reading above 0; litres add every row's litres; the average divides them
// and is "0,00" when no litre was counted.
struct TTotaisConsumo {
    int64_t Km = 0;
    double Litros = 0;
    std::string Media;   // "#0.00" with a comma
};
struct TLinhaConsumo {
    int64_t KmAnterior = 0, KmVerif = 0;
    double Litros = 0;
};
TTotaisConsumo TotaisConsumo(const std::vector<TLinhaConsumo>& linhas);
// The average cell of a row: "0,00" when the previous reading is 0 or no
// litre was filled, the server's average with two decimals, or empty when
// the server sent none (a vehicle's very first fill-up).
std::string MediaLinha(int64_t kmAnterior, double litros, const std::optional<double>& media);

class TfForRelVeic : public TfForRelGerencial {
    Q_OBJECT
public:
    TfForRelVeic(std::string modelo, std::string nome, QWidget* parent);
    TfFrDataIniFin* FrDataIniFin = nullptr;
    TfFrCbSelecao* FrCb_Veiculo = nullptr;
    void On_Create() override;

protected:
    // The path arguments (company, period) and the vehicle selection.
    std::vector<std::string> Argumentos() const;
    std::pair<std::string, std::string> ParamVeiculo() const;
};

class TfForRelVeicDespGrafico : public TfForRelVeic {
    Q_OBJECT
public:
    explicit TfForRelVeicDespGrafico(QWidget* parent = nullptr);
    std::shared_ptr<platform::dataset::Dataset> FDMemTableRelVeicDespGrafico;
    void On_Create() override;
    void CarregaEmpresa() override;

protected:
    // The chart is what this report shows: every vehicle's years and pies
    // print on the screen as in the files, each slice with its amount and
    // its share of the year.
    void MontaModelo(nlohmann::json& modelo) override;
};

class TfForRelVeicMediaConsumo : public TfForRelVeic {
    Q_OBJECT
public:
    explicit TfForRelVeicMediaConsumo(QWidget* parent = nullptr);
    std::shared_ptr<platform::dataset::Dataset> FDMemTableRelVeicMediaConsumo;
    void On_Create() override;
    void CarregaEmpresa() override;
};

class TfForRelVeicRecDesp : public TfForRelVeic {
    Q_OBJECT
public:
    explicit TfForRelVeicRecDesp(QWidget* parent = nullptr);
    // One kind of cost: its check box, flag name, server method, table and layout band.
    struct TTipoDespesa {
        const char* caixa;        // "CbVisConsumo"
        const char* rotulo;       // "Consumo"
        const char* bandeira;     // "B_CONSUMO"
        const char* variavel;     // "bVisConsumo"
        const char* metodo;       // "RelVeicRecDesp_ConsumoCombust" (empty: none)
        const char* tabela;       // "FDMemTableConsumoCombust"
        const char* dataset;      // "frDBDatasetConsumoCombust"
        const char* banda;        // "MasterDataConsumoCombust"
    };
    static const std::array<TTipoDespesa, 9>& Tipos();
    std::array<QCheckBox*, 9> CbVis{};
    std::shared_ptr<platform::dataset::Dataset> FDMemTableRelVeicRecDesp;
    std::array<std::shared_ptr<platform::dataset::Dataset>, 9> Tabelas;
    void On_Create() override;
    void CarregaEmpresa() override;

protected:
    void LigaRelatorio(platform::report::Report& rel) override;
};

} // namespace trandor::client
