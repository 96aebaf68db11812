// TfFrEditCombo: the lookup field of the edit screens that refer to a row of
// a register (client, driver, department, country, municipality, …): the
// type-ahead frame plus one Listar_… operation per register, a search button
// that opens the register's own list screen as a picker, and the value
// accessors the screens and field bindings use.
//
// The rows and the picker of a register come from the area that owns it: it
// registers them once (RegistraFonte), e.g. the department area:
//
//     TfFrEditCombo::RegistraFonte(TListagem_Departamento, {
//         .carregar = [](Dataset& t) { ... copy the departments into t ... },
//         .limpar = [] { fDmDepartamento->LimparDados(); },
//         .abrePicker = [] { ... list form in selection mode; IdSelecionado or -1 ... }});
#pragma once
#include "client/framework/uFrEditComboDataset.h"
#include "common/uQuorvelTipos.h"

namespace trandor::client {

class TfFrEditCombo : public TfFrEditComboDataset {
    Q_OBJECT
public:
    struct TFonteLookup {
        // Fills the frame's table (structure and rows) with the register's rows.
        std::function<void(platform::dataset::Dataset& destino, int parametro)> carregar;
        // Empties the register's shared table (when a lookup of it is destroyed).
        std::function<void()> limpar;
        // Opens the register's list as a picker; the chosen key, or -1 when none was chosen.
        std::function<int()> abrePicker;
        // Opens the register's edit screen for a new record over the current
        // screen; the key of the record saved, or -1 when none was.
        std::function<int()> incluir;
    };
    static void RegistraFonte(TListagem l, TFonteLookup f);
    // The register's rows and picker, or nullptr when the kind has none.
    static const TFonteLookup* Fonte(TListagem l);

    explicit TfFrEditCombo(QWidget* parent = nullptr);
    ~TfFrEditCombo() override;

    std::string CampoExibicao, CampoDescricao, CampoValor, CampoEnter;
    TListagem Listagem = TListagem_Selecao;
    std::string Parametro;
    int Parametro_Id = 0;

    std::string GetValor() const { return KeyValue; }
    int GetValorToInteger() const;
    std::string GetValorToString() const { return KeyValue; }
    std::string GetValor_Texto() const;
    void SetValor(const std::string& Value) { SetKeyValue(Value); }
    std::string ValorField(const std::string& FieldName) const;
    int ValorFieldToInteger(const std::string& FieldName) const;
    double ValorFieldToDouble(const std::string& FieldName) const;
    double ValorFieldToCurrency(const std::string& FieldName) const;
    void LoadNomeMunicipio(const std::string& NomeMun);
    void BtProcuraClick();

    // Lists a kind with its columns (the common step of the listings).
    void Listar(TListagem l, int parametro = 0);
    void Listar_Clientes() { Listar(TListagem_Cliente); }
    void Listar_Fornecedores() { Listar(TListagem_Fornecedor); }
    void Listar_Logistica() { Listar(TListagem_Logistica); }
    void Listar_Motorista() { Listar(TListagem_Motorista); }
    void Listar_VeicAssoc() { Listar(TListagem_VeicAssoc); }
    void Listar_CondPag() { Listar(TListagem_CondPag); }
    void Listar_Centro_Custos() { Listar(TListagem_Centro_Custo); }
    void Listar_Precos() { Listar(TListagem_Precos); }
    void Listar_PlanoContas() { Listar(TListagem_PlanoContas); }
    void Listar_PlanoContas_Sinteticos() { Listar(TListagem_PlanoContas); }
    void Listar_GrupoConta() { Listar(TListagem_PlanoGrupos); }
    void Listar_HistPad() { Listar(TListagem_HistPad); }
    void Listar_Vendedor() { Listar(TListagem_Vendedores); }
    void Listar_Destinos() { Listar(TListagem_Destino); }
    void Listar_Orcamentos() { Listar(TListagem_Orcamentos); }
    void Listar_NatOp() { Listar(TListagem_CFOP); }
    void Listar_NatOpCte() { Listar(TListagem_CFOP); }
    void Listar_NatOpCte_Estadual() { Listar(TListagem_CFOP); }
    void Listar_NatOpCte_Interestadual() { Listar(TListagem_CFOP); }
    void Listar_NatOpCte_Internacional() { Listar(TListagem_CFOP); }
    void Listar_Banco() { Listar(TListagem_Banco); }
    void Listar_Agencia(int ABanco_Id) { Listar(TListagem_Agencia, ABanco_Id); }
    void Listar_Departamento() { Listar(TListagem_Departamento); }
    void Listar_Combustiveis() { Listar(TListagem_Combustiveis); }
    void Listar_Seguradora() { Listar(TListagem_Seguradora); }
    void Listar_CorrSeg() { Listar(TListagem_CorrSeg); }
    void Listar_MotViag() { Listar(TListagem_MotViag); }
    void Listar_CobrancaRegistrada() { Listar(TListagem_CobrancaRegistrada); }
    void Listar_Carteira(int ACobrancaRegistrada_Id) { Listar(TListagem_Carteira, ACobrancaRegistrada_Id); }
    void Listar_FaixaNumeracao(int ACarteira_Id) { Listar(TListagem_FaixaNum, ACarteira_Id); }
    void Listar_Paises() { Listar(TListagem_Paises); }
    void Listar_Cidades(int AUF_Id) { Listar(TListagem_Municipios, AUF_Id); }
    void Listar_CTeCategoria_Transp();
    void Listar_CTeTipo_Carregamento();
    void Listar_Seguro() {}
    void Listar_TpMovContabil(const std::string& = {}) {}

private:
    void listarItens(const std::string& categoria);
    std::string categoria_;
};

} // namespace trandor::client
