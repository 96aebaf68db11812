/*
 * Lists the proof-of-delivery events of CT-es and edits one of them, with its picture. The list
 * hands its dataset to TfForListEventoCTe, whose AbreEdicao creates the editor through NovaEdicao.
 * The editor shares the list's data module, and its control set carries values between the dataset
 * and the editors. The picture travels apart from those fields, read with ImagemAtual and written
 * with GravaImagem. The status letter in C_STATUS governs the menu items, the row colour and
 * whether a record may be edited.
 */
#include "client/cte/uForListCTe_Comp_Entrega.h"

#include "client/cte/uDmCTe.h"
#include "client/cte/uDmCTe_Comp_Entrega.h"
#include "client/cte/uForListCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uRelogioFiscal.h"
#include "client/framework/uEditores.h"
#include "client/framework/uPoliticaStatus.h"
#include "client/registers/uFrLogotipo.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"

#include <QBuffer>
#include <QEvent>
#include <QFileDialog>
#include <QPainter>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace trandor::client {

using namespace cte_campos;
namespace pd = platform::dataset;

namespace {
// Handed to AbreFormModal by the screen action registered at the end of the file; null until then.
TfForListCTe_Comp_Entrega* fForListCTe_Comp_Entrega = nullptr;

} // namespace

// Fills the flags by position: editar, deletar, emitir, impEvento, cancelar, impEveCanc. A new
// flag must keep that order in every return. The editar answers must agree with Editavel in the
// list class, because one picks the caption and the other decides whether the editor accepts
// changes.
THabilitacaoCompEntrega HabilitacaoCompEntrega(bool temLinhas, const std::string& letra)
{
    if (!temLinhas) return {false, false, false, false, false, false};
    if (letra.empty()) return {true, true, true, false, false, false};
    // A registered proof can be printed or cancelled; once cancelled, both events can be printed
    // but nothing can be changed.
    if (letra == "E") return {false, false, false, true, true, false};
    if (letra == "C") return {false, false, false, true, false, true};
    // Any other letter lands here. With "D", for instance, the proof can be edited and transmitted
    // again, but not deleted.
    return {true, false, true, false, false, false};
}

// ---- control set: a proof is saved without any check

class TControlCTe_Comp_Entrega : public TControlModelo {
public:
    // The form owns this object and f_ only points back to it. CriaObjetos reads the form's
    // editors through f_, so the form must have built them first; its constructor does, and
    // On_Create makes the control set later.
    TControlCTe_Comp_Entrega(TfForEditCTe_Comp_Entrega* form, pd::Dataset* ds) : TControlModelo(form, ds), f_(form) {}

protected:
    void SetCustomName() override { CustomName = "CTE_COMP_ENTREGA"; }
    void CriaObjetos() override
    {
        TControlModelo::CriaObjetos();
        Id->FFieldName = "COMP_ENTREGA_ID";
        const std::pair<const char*, QWidget*> campos[] = {
            {"DATA_ENTREGA", f_->Ed_Data_Entrega},     {"HORA_ENTREGA", f_->Ed_Hora_Entrega},
            {"CHAVE_ACESSO", f_->Ed_Chave_Acesso},     {"PROTOCOLO", f_->Ed_Protocolo},
            {"NUM_DOCUMENTO", f_->Ed_Num_Documento},   {"NOME_DOCUMENTO", f_->Ed_Nome_Documento},
            {"LATITUDE", f_->Ed_Latitude},             {"LONGITUDE", f_->Ed_Longitude}};
        // Each dataset field is tied to its editor under the same name, so a renamed column has to
        // change in this table too.
        for (const auto& [campo, controle] : campos) Campo(campo, campo, controle);
        // These fields are registered without a widget: they belong to the record but the user has
        // no editor for them here.
        for (const char* campo : {"C_STATUS", "STATUS", "AMBIENTE_ID", "PROTOCOLO_COMP_ENT"}) Campo(campo, campo);
    }

private:
    TfForEditCTe_Comp_Entrega* f_;
};

// ---- grid

TDBGridCTe_Comp_Entrega::TDBGridCTe_Comp_Entrega(pd::Dataset* ds, TGridDBView* view)
    : TDBGridCTeDecl(ds, view, Declaracao())
{
}

// Built on the first call and shared by all grids of this class, so it must stay constant.
const TDeclGridCTe& TDBGridCTe_Comp_Entrega::Declaracao()
{
    static const TDeclGridCTe d{"CTE_COMP_ENTREGA",
                                "COMP_ENTREGA_ID",
                                {{"Data", "DATA_ENTREGA", "Data", tdNenhum, ta_Centro},
                                 {"Hora", "HORA_ENTREGA", "Hora", tdNenhum, ta_Centro},
                                 {"Chave", "CHAVE_ACESSO", "Chave de Acesso"},
                                 {"Protocolo", "PROTOCOLO", "Protocolo CT-e"},
                                 {"ProtocoloEvento", "PROTOCOLO_COMP_ENT", "Protocolo Evento"},
                                 {"C_Status", "C_STATUS", "Status"},
                                 {"Status", "STATUS", "Status"},
                                 {"NumDocumento", "NUM_DOCUMENTO", "N° Documento"},
                                 {"Nome", "NOME_DOCUMENTO", "Nome"},
                                 {"Latitude", "LATITUDE", "Latitude"},
                                 {"Longitude", "LONGITUDE", "Longitude"},
                                 {"Imagem", "IMG_ENTREGA", "Imagem Capturada da Entrega"}},
                                true};
    return d;
}

// Reads the letter from the row being drawn, not from the selected one. A letter outside the four
// below gives TEstiloLinha::Nenhum. When CorDoEstilo has no colour for the style, nullopt is
// returned and the row gets no colours from here.
std::optional<std::pair<QColor, QColor>> TDBGridCTe_Comp_Entrega::ColunaGetContentStyle(int linha)
{
    auto* ds = DataSet();
    if (!ds) return std::nullopt;
    const std::string l = Trim(TxtDaLinha(*ds, linha, "C_STATUS"));
    const TEstiloLinha e = l == "E"   ? TEstiloLinha::VerdeLime
                           : l == "C" ? TEstiloLinha::Vermelho
                           : l == "D" ? TEstiloLinha::Azul
                           : l == "S" ? TEstiloLinha::Cinza
                                      : TEstiloLinha::Nenhum;
    if (auto cor = CorDoEstilo(e)) return std::make_pair(*cor, QColor(Qt::black));
    return std::nullopt;
}

// ---- list

TfForListCTe_Comp_Entrega::TfForListCTe_Comp_Entrega(TfDmCTe_Comp_Entrega* dm, QWidget* parent)
    : TfForListEventoCTe((dm ? dm : fDmCTe_Comp_Entrega)->FDMemTableCTe_Comp_Entrega.get(), "COMP_ENTREGA_ID",
                         "Evento Comprovante de Entrega do CT-e", parent),
      dm_(dm ? dm : fDmCTe_Comp_Entrega)
{
    // The base class is initialised before dm_, so the choice between the given data module and
    // the global one is written twice above. Both must pick the same module, or the list would
    // show one table and operate on another.
    setObjectName("fForListCTe_Comp_Entrega");
    nbgComp_Entrega = NavBar->AddGroup("nbgComp_Entrega", "Comprovante Entrega");
    auto* g = nbgComp_Entrega;
    // ItemDoRegistro positions the dataset on the selected row, passes its id and queries again
    // afterwards, so the lambdas hold only the operation itself.
    nbiEmitir = ItemDoRegistro(g, "nbiEmitir", "Emitir", [this](int id) { dm_->EmitirCTe_Comp_Entrega(id); });
    nbiImpEvento = ItemDoRegistro(g, "nbiImpEvento", "Imprimir Evento", [this](int id) { dm_->ImpEvento(id); });
    nbiCancelar = ItemDoRegistro(g, "nbiCancelar", "Cancelar", [this](int id) { dm_->CancelarCTe_Comp_Entrega(id); });
    nbiImpEveCanc =
        ItemDoRegistro(g, "nbiImpEveCanc", "Imprimir Cancelamento", [this](int id) { dm_->ImpEventoCanc(id); });
    // Comes last, when the items that ApplicationEventsIdle dereferences already exist.
    Criado();
}

TfForListCTe_Comp_Entrega::~TfForListCTe_Comp_Entrega() = default;

void TfForListCTe_Comp_Entrega::Consulta() { dm_->ConsultarCTe_Comp_Entrega(0); }
void TfForListCTe_Comp_Entrega::Limpa() { dm_->LimparDados(); }
bool TfForListCTe_Comp_Entrega::Exclui(int id) { return dm_->Excluir(id); }
// The new editor works on the list's own data module; AbreEdicao hands it to LiberaForm after the
// modal display.
TfForEditPadrao* TfForListCTe_Comp_Entrega::NovaEdicao() { return new TfForEditCTe_Comp_Entrega(dm_); }

std::unique_ptr<TDBGridModelo> TfForListCTe_Comp_Entrega::CriaGrade()
{
    auto g = TDBGridModelo::Criar<TDBGridCTe_Comp_Entrega>(dm_->FDMemTableCTe_Comp_Entrega.get(),
                                                            fFrDbGrid->GridDBView);
    g->MontaColunas();
    return g;
}

// Recomputes the items from the selected row, so they follow a change of selection or status
// without any explicit notification. The edit item is not disabled here: for an "E" row it only
// turns into "Visualizar".
void TfForListCTe_Comp_Entrega::ApplicationEventsIdle()
{
    TfForListPadrao::ApplicationEventsIdle();
    const auto h = HabilitacaoCompEntrega(TemLinhas(), LetraAtual());
    nbiEdit->SetCaption(h.editar ? "Editar" : "Visualizar");
    nbiDel->setEnabled(h.deletar);
    nbiEmitir->setEnabled(h.emitir);
    nbiImpEvento->setEnabled(h.impEvento);
    nbiCancelar->setEnabled(h.cancelar);
    nbiImpEveCanc->setEnabled(h.impEveCanc);
}

// ---- editor

TfForEditCTe_Comp_Entrega::TfForEditCTe_Comp_Entrega(TfDmCTe_Comp_Entrega* dm, QWidget* parent)
    : TfForEditPadrao(parent), dm_(dm ? dm : fDmCTe_Comp_Entrega)
{
    setObjectName("fForEditCTe_Comp_Entrega");
    resize(760, 560);
    Lcg_Dados->setTitle("Dados");
    Ed_Data_Entrega = new TDateEdit(this);
    Ed_Data_Entrega->setObjectName("Ed_Data_Entrega");
    Ed_Hora_Entrega = new TTimeEdit(this);
    Ed_Hora_Entrega->setObjectName("Ed_Hora_Entrega");
    AdicionaEditor("Data", Ed_Data_Entrega);
    AdicionaEditor("Hora", Ed_Hora_Entrega);
    auto grupo = [this](const char* titulo) {
        auto* g = new QGroupBox(titulo, this);
        auto* l = new QFormLayout(g);
        LayoutControlGroup_Root->addWidget(g);
        return l;
    };
    // Takes the pointer by reference, so the form's own member receives the new editor.
    auto texto = [this](QLineEdit*& e, const char* nome, int max) {
        e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setMaxLength(max);
    };
    auto* doc = grupo("Dados do CTe Emitido");
    // A CT-e access key has 44 digits; QLineEdit also cuts text set by code at this limit,
    // including a key picked from the list.
    texto(Ed_Chave_Acesso, "Ed_Chave_Acesso", 44);
    texto(Ed_Protocolo, "Ed_Protocolo", 30);
    BtProcuraDoc = new QPushButton("Procurar", this);
    BtProcuraDoc->setObjectName("BtProcuraDoc");
    doc->addRow("Chave de Acesso", Ed_Chave_Acesso);
    doc->addRow("Protocolo", Ed_Protocolo);
    doc->addRow("", BtProcuraDoc);
    auto* rec = grupo("Dados sobre o Recebedor");
    texto(Ed_Num_Documento, "Ed_Num_Documento", 20);
    texto(Ed_Nome_Documento, "Ed_Nome_Documento", 60);
    // Degrees typed and shown with the decimal comma, as the other numbers ("-22,906847").
    auto graus = [this](QDoubleSpinBox*& e, const char* nome, double lim) {
        e = new TCurrencyEdit(this);
        e->setObjectName(nome);
        e->setDecimals(6);
        e->setRange(-lim, lim);
    };
    // Latitude runs from -90 to 90 degrees and longitude from -180 to 180. With six decimals, one
    // step of latitude is about 11 cm.
    graus(Ed_Latitude, "Ed_Latitude", 90);
    graus(Ed_Longitude, "Ed_Longitude", 180);
    rec->addRow("N° Documento", Ed_Num_Documento);
    rec->addRow("Nome", Ed_Nome_Documento);
    rec->addRow("Latitude", Ed_Latitude);
    rec->addRow("Longitude", Ed_Longitude);
    auto* img = new QGroupBox("Imagem Capturada da Entrega", this);
    auto* imgLay = new QVBoxLayout(img);
    FrLogotipo = new TfFrLogotipo(img);
    FrLogotipo->setObjectName("FrLogotipo");
    imgLay->addWidget(FrLogotipo);
    // A delivery photo is a JPEG or PNG as often as a bitmap; it is shown
    // whole, in its own proportions (the picture kept is the one read).
    FrLogotipo->OpenPictureDialog = [this] {
        return QFileDialog::getOpenFileName(this, "Imagem Capturada da Entrega", {}, kTiposImagem);
    };
    // Lets eventFilter below take over the painting of the picture.
    FrLogotipo->Logo->installEventFilter(this);
    LayoutControlGroup_Root->addWidget(img, 1);
    connect(BtProcuraDoc, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { BtProcuraDocClick(); }); });
    Criado();
}

TfForEditCTe_Comp_Entrega::~TfForEditCTe_Comp_Entrega() = default;

// Extensions appear in both cases because file name matching can be case sensitive. A double
// semicolon separates the choices.
const char* const TfForEditCTe_Comp_Entrega::kTiposImagem =
    "Imagens (*.jpg *.jpeg *.png *.bmp *.JPG *.JPEG *.PNG *.BMP);;JPEG (*.jpg *.jpeg *.JPG *.JPEG);;"
    "PNG (*.png *.PNG);;Bitmaps (*.bmp *.BMP)";

bool TfForEditCTe_Comp_Entrega::eventFilter(QObject* o, QEvent* e)
{
    // The picture fitted into the frame without changing its proportions.
    if (FrLogotipo && o == FrLogotipo->Logo && e->type() == QEvent::Paint && FrLogotipo->Logo->TemImagem()) {
        auto* logo = FrLogotipo->Logo;
        const QPixmap imagem = logo->pixmap();
        const QRect area = logo->contentsRect();
        // Scales to the largest size that fits: a 4000x3000 picture in a 400x200 area becomes
        // 266x200, and the centring below then starts it 67 pixels from the left.
        const QSize tamanho = imagem.size().scaled(area.size(), Qt::KeepAspectRatio);
        const QRect alvo(area.x() + (area.width() - tamanho.width()) / 2,
                         area.y() + (area.height() - tamanho.height()) / 2, tamanho.width(), tamanho.height());
        QPainter pintor(logo);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawPixmap(alvo, imagem);
        // Stops the event here; otherwise the label would paint its own version over this one.
        return true;
    }
    return TfForEditPadrao::eventFilter(o, e);
}

void TfForEditCTe_Comp_Entrega::On_Create()
{
    TfForEditPadrao::On_Create();
    ControlCTe_Comp_Entrega =
        TControlModelo::Criar<TControlCTe_Comp_Entrega>(this, dm_->FDMemTableCTe_Comp_Entrega.get());
}

void TfForEditCTe_Comp_Entrega::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Inclusão/Edição de Evento Comprovante de Entrega do CT-e");
}

void TfForEditCTe_Comp_Entrega::SetaValorDefault()
{
    // Date and time come from a single call, so they describe the same instant even around
    // midnight.
    const auto [hoje, agora] = AgoraDaEmpresaNaTela();   // the company's clock
    Ed_Data_Entrega->setDate(hoje);
    Ed_Hora_Entrega->setTime(agora);
}

void TfForEditCTe_Comp_Entrega::Incluir()
{
    TfForEditPadrao::Incluir();
    dm_->Incluir();
    // The data module reports failure through its state, so the insert is confirmed by asking
    // whether it is really inserting.
    if (!dm_->DB_Incluindo()) FalhouPreparacao();
}

void TfForEditCTe_Comp_Entrega::Modificar(int AID)
{
    TfForEditPadrao::Modificar(AID);
    dm_->Modificar(AID);
    // Leaves before Carregar, so the editors are not filled from a record that did not open for
    // editing.
    if (!dm_->DB_Editando()) return FalhouPreparacao();
    Carregar(AID);
}

void TfForEditCTe_Comp_Entrega::Carregar(int AID)
{
    TfForEditPadrao::Carregar(AID);
    try {
        if (ControlCTe_Comp_Entrega) ControlCTe_Comp_Entrega->CarregarDados();
        const std::string bmp = dm_->ImagemAtual();
        QPixmap p;
        // No format is named, so Qt recognises it from the bytes. Empty or unreadable data leaves
        // the logo untouched.
        if (!bmp.empty() && p.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<uint>(bmp.size())))
            FrLogotipo->Logo->setPixmap(p);
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar dados", &e);
    }
}

// Encodes the pixmap on display, so a JPEG or PNG chosen by the user is also stored as BMP.
std::string TfForEditCTe_Comp_Entrega::ImagemBMP() const
{
    if (!FrLogotipo->Logo->TemImagem()) return {};
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    FrLogotipo->Logo->pixmap().save(&buf, "BMP");
    // The size is passed explicitly because BMP data contains zero bytes, which would end a plain
    // C string early.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void TfForEditCTe_Comp_Entrega::BtProcuraDocClick()
{
    // The callback runs with the data module of the CT-e list. Key and protocol are read from
    // FDMemTableDACTe after ImprimeDacte; a NUMERO of zero or less leaves both editors as they
    // were.
    EscolheCTe([this](TfDmCTe& dmCTe) {
        dmCTe.ImprimeDacte(static_cast<int>(Int(*dmCTe.FDMemTableDados, "CONHECIMENTO_ID")));
        if (Int(*dmCTe.FDMemTableDACTe, "NUMERO") <= 0) return;
        Ed_Chave_Acesso->setText(QString::fromStdString(Txt(*dmCTe.FDMemTableDACTe, "CHAVE_ACESSO")));
        Ed_Protocolo->setText(QString::fromStdString(Txt(*dmCTe.FDMemTableDACTe, "PROTOCOLO")));
    });
}

void TfForEditCTe_Comp_Entrega::Gravar()
{
    try {
        // The order matters: the editors go to the dataset, the dataset is saved, and only then is
        // Id_Retorno checked. The picture needs that id, so it is stored in a second call.
        if (!ControlCTe_Comp_Entrega || !ControlCTe_Comp_Entrega->GravarDados() || !dm_->Gravar() ||
            dm_->Id_Retorno < 1) {
            MensagemErro("Não foi possível gravar dados");
        } else if (const std::string bmp = ImagemBMP(); !bmp.empty()) {
            if (dm_->GravaImagem(dm_->Id_Retorno, bmp))
                MensagemInformacao("Dado gravado com sucesso");
            else
                MensagemErro("Não foi possível gravar dados da imagem");
        }
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
    }
    DbState = dbsNenhum;
    Fechar();
}

void TfForEditCTe_Comp_Entrega::On_Close()
{
    // The control set goes first, as it is bound to the dataset that is cancelled and queried
    // again below. A form closed without saving is still inserting or editing, hence the Cancelar.
    ControlCTe_Comp_Entrega.reset();
    if (dm_->DB_Incluindo() || dm_->DB_Editando()) dm_->Cancelar();
    dm_->ConsultarCTe_Comp_Entrega(0);
    TfForEditPadrao::On_Close();
}

// Only registers factories; the data module and the screen are created when the lambdas run.
void RegistraCompEntrega()
{
    RegistraDataModule("TfDmCTe_Comp_Entrega", [] { return new TfDmCTe_Comp_Entrega; });
    RegistraTela("ActListCTe_Comp_Entrega", [] { AbreFormModal(fForListCTe_Comp_Entrega, true); });
}

} // namespace trandor::client
