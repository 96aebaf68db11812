// TfFrComboDataset: the drop-down frame placed where a field holds the key of
// a row of a small table (a category of the generic items, or a short register
// such as the federal units). The user picks a row by its display text; the
// frame hands back the row's key. A search button opens the rows in the
// selection list; a clear button empties the choice. Each Listar_… operation
// fills the frame with one category or register.
#pragma once
#include "client/framework/uControlBase.h"
#include "client/framework/uFrLayoutCtrl.h"

#include <functional>
#include <memory>

class QComboBox;
class QToolButton;

namespace trandor::client {

class TDBGridModelo;
class TGridDBView;
class TfForListSelecao;

class TfFrComboDataset : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrComboDataset(QWidget* parent = nullptr);
    ~TfFrComboDataset() override;

    QWidget* Panel1 = nullptr;
    QComboBox* cbDataSet = nullptr;
    QToolButton* BtProcura = nullptr;
    QToolButton* BtEdicao = nullptr;

    TListagem Listagem = TListagem_Selecao;
    std::shared_ptr<platform::dataset::Dataset> DataSet;
    std::string CampoCTeXml = "cte_legenda";
    bool EditaDados = false;
    int ItemIndexDefault = -1;
    bool ItemEspaco = false;
    std::string CampoExibicao, CampoTitulo, CampoDescricao, CampoValor, NomeTabela;
    std::string NomeFKExterno;
    TfForListSelecao* FListSelecao = nullptr;
    TDBGridModelo* FDBGridModelo = nullptr;

    bool GetConfLeituraOk() const;
    int GetPrimeiroItemValido() const { return ItemEspaco ? 1 : 0; }
    Valor GetValor() const;
    int GetValorToInteger() const;
    std::string GetValorToString() const;
    std::string GetValor_Texto() const;
    std::string ValorField(const std::string& FieldName) const;
    int ValorFieldToInteger(const std::string& FieldName) const;
    double ValorFieldToDouble(const std::string& FieldName) const;
    bool ValorToBoolean(const std::string& FieldName) const;
    bool GetItemIsSelected() const;
    std::string GetClausulaSQL() const;
    bool GetVisibleBt() const;
    bool Habilitado() const { return habilitado_; }

    void SetValor(const Valor& Value);
    void SetIndexByCaption(const std::string& Caption);
    void LoadUF(const std::string& UF);
    void LimparCampo();
    void SetHabilitado(bool b);
    void SetVisibleBt(bool b);
    void BtProcuraClick();

    // A category of the generic items (the common step of the category listings).
    void Listar_Categoria(const std::string& NomeCampo);
    // The last step of every listing: the item list rebuilt from the rows.
    void Listar();

    void Listar_Boolean() { Listar_Categoria("Boolean1"); }
    void Listar_Boolean1() { Listar_Categoria("Boolean1"); }
    void Listar_Cli_For_TipoEmpresa() { Listar_Categoria("TipoEmpresa_Cliente"); }
    void Listar_Logistica_TipoEmpresa() { Listar_Categoria("TipoEmpresa_Logistica"); }
    void Listar_TiposCadastro_Cliente(bool = false) { Listar_Categoria("TipoCadastro_Cliente"); }
    void Listar_Tipo_Endereco() { Listar_Categoria("Tipo_Endereco"); }
    void Listar_Reg_Tributario() { Listar_Categoria("Reg_Tributario"); }
    void Listar_Cte_AmbienteEmissao() { Listar_Categoria("CTe_AmbienteEmissao"); }
    void Listar_Cte_Status() { Listar_Categoria("CTe_Status"); }
    void Listar_Cte_TipoServ() { Listar_Categoria("CTe_TipoServico"); }
    void Listar_Cte_TipoTomador() { Listar_Categoria("CTe_TipoTomador"); }
    void Listar_Cte_DataPrevEnt() { Listar_Categoria("CTe_DataEntrega"); }
    void Listar_Cte_HoraPrevEnt() { Listar_Categoria("CTe_HoraEntrega"); }
    void Listar_Cte_FormaPagto() { Listar_Categoria("CTe_FormaPagto"); }
    void Listar_Cte_FinalidadeEmissao() { Listar_Categoria("CTe_FinalidadeEmissao"); }
    void Listar_Cte_TipoDoc_Subs() { Listar_Categoria("CTe_TipoDoc_Subs"); }
    void Listar_Cte_ModeloNF_Subs() { Listar_Categoria("CTe_Modelo_NF"); }
    void Listar_Cte_SSLLib() { Listar_Categoria("SSL_LIB"); }
    void Listar_Cte_CodUnidMedida() { Listar_Categoria("CTe_CodUnidMedida"); }
    void Listar_Cte_InfDocModeloNF() { Listar_Categoria("CTe_InfDoc_ModeloNF"); }
    void Listar_Cte_InfDocTipoDocOrig() { Listar_Categoria("CTe_InfDoc_TipoDocOrig"); }
    void Listar_Cte_InfDocTipo() { Listar_Categoria("CTe_InfDoc_Tipo"); }
    void Listar_Cte_DocAntDModeloNF() { Listar_Categoria("CTe_DocAntD_ModeloNF"); }
    void Listar_Cte_DocAntDOrigemNF() { Listar_Categoria("CTe_DocAntD_OrigemNF"); }
    void Listar_CTe_Carta_Corr_Det() { Listar_Categoria("CartaCorrecao_CTe"); }
    void Listar_CTeOSRespSeguro() { Listar_Categoria("CTeOS_RespSeguro"); }
    void Listar_CTeOSTipoServ() { Listar_Categoria("CTeOS_TipoServico"); }
    void Listar_CTeOSTipoFretamento() { Listar_Categoria("CTeOS_TipoFretamento"); }
    void Listar_MDFeTipoEmit() { Listar_Categoria("MDFe_TipoEmit"); }
    void Listar_MDFeUnidMedida() { Listar_Categoria("MDFe_UnidMedida"); }
    void Listar_MDFeFormaEmissao() { Listar_Categoria("MDFe_FormaEmissao"); }
    void Listar_MDFeTipoDocumento() { Listar_Categoria("MDFe_InfDocManifesto_Tipo"); }
    void Listar_MDFeRespSeguro() { Listar_Categoria("MDFe_RespSeguro"); }
    void Listar_MDFeTipo_Carregamento() { Listar_Categoria("MDFe_Tipo_Carregamento"); }
    void Listar_Pg_Oper_Ind_Pag() { Listar_Categoria("Pg_Oper_Ind_Pag"); }
    void Listar_PlanoContas() { Listar_Categoria("Pg_Oper_Ind_Pag"); }
    void Listar_Pg_Oper_Tipo_Comp() { Listar_Categoria("Pg_Oper_Tp_Comp"); }
    void Listar_MovContab_TipoLan() { Listar_Categoria("MovContab_TipoLan"); }
    void Listar_MovContab_NatValor(const std::string& = {}) { Listar_Categoria("MovContab_NatValor"); }
    void Listar_NatGrupo() { Listar_Categoria("Plano_Contas_NatGrupo"); }
    void Listar_Lan_Situacao() { Listar_Categoria("Lan_Situacao"); }
    void Listar_LayoutArq() { Listar_Categoria("CobrReg_LayoutArq"); }
    void Listar_Layout_Seguradora() { Listar_Categoria("Layout_Seguradora"); }
    void Listar_Tipo_Averbacao() { Listar_Categoria("Tipo_Averbacao"); }
    void Listar_Orc_Quem_Paga() { Listar_Categoria("Orc_Quem_Paga"); }
    void Listar_Orc_Status() { Listar_Categoria("Orc_Status"); }
    void Listar_OC_Tempo_Permanencia() { Listar_Categoria("OC_Tempo_Permanencia"); }
    void Listar_Tipo_Pneu() { Listar_Categoria("Pneus_Tipo_Novo_Recap"); }
    void Listar_VeicAssoc_TipoCarroceria() { Listar_Categoria("VeicAssoc_TipoCarroceria"); }
    void Listar_VeicAssoc_TipoRodado() { Listar_Categoria("VeicAssoc_TipoRodado"); }
    void Listar_VeicAssoc_TipoPropVeic() { Listar_Categoria("VeicAssoc_TipoPropVeic"); }
    void Listar_VeicAssoc_TipoVeic() { Listar_Categoria("VeicAssoc_TipoVeic"); }
    void Listar_VeicAssoc_TipoProp() { Listar_Categoria("VeicAssoc_TipoProp"); }
    void Listar_VeicAssoc_Num_Eixos() { Listar_Categoria("VeicAssoc_Num_Eixos"); }
    void Listar_GrupoConta() {}
    void Listar_MDFeMunicipio() {}
    void Listar_UnidadesFederais();
    // A register listing of another area: `carregar` fills the frame's table.
    void Listar_Registro(TListagem listagem, const std::string& exibicao, const std::string& titulo,
                         const std::string& valor, const std::function<void(platform::dataset::Dataset&)>& carregar,
                         int maxTexto = 0);

    // The column set and the title of the search screen per kind of list; the
    // areas that own a register register theirs (UF and generic items are built in).
    using FabricaGrade = std::function<std::unique_ptr<TDBGridModelo>(platform::dataset::Dataset*, TGridDBView*)>;
    static void RegistraGradeSelecao(TListagem l, FabricaGrade f, const QString& caption = {});
    static QString CaptionSelecao(TListagem l);
    // The column set of a kind on a view: the one an area registered, else the
    // bank slips' built-in ones; none for other kinds.
    static std::unique_ptr<TDBGridModelo> CriaGradeSelecao(TListagem l, platform::dataset::Dataset* ds, TGridDBView* view);

signals:
    void valorMudou();

private:
    // How the rows of a register were loaded (Listar_Registro), to load them again after the picker.
    std::function<void(platform::dataset::Dataset&)> recarrega_;
    void padroesCategoria();
    int linhaDoValor(const Valor& v) const;
    Valor celula(int linhaRaw, const std::string& campo) const;
    int linhaSelecionada() const;   // raw row of the selected item, -1 when none
    std::vector<int> linhas_;      // raw row of each item
    bool habilitado_ = true;
};

} // namespace trandor::client
