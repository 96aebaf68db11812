// TControlBase: one field of a record bound to one editor of an edit screen.
// It knows the dataset and field, the editor, the kind of editor
// (TControlMode, derived from the editor's class when it is bound) and the
// kind of data; it reads the field into the editor and the editor back into
// the field by that kind, writes NULL, enables, disables and focuses the
// editor. TControlBaseTipoPessoa binds the person-type combo and carries the
// CNPJ and CPF bindings with it.
#pragma once
#include "common/uQuorvelTipos.h"
#include "platform/dataset/Dataset.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace trandor::client {

using Valor = platform::dataset::Value;

class TControlBase {
public:
    explicit TControlBase(platform::dataset::Dataset* DataSet);
    // The same, appended to the array `aBase` unless already there.
    TControlBase(platform::dataset::Dataset* DataSet, std::vector<TControlBase*>& aBase);
    virtual ~TControlBase() = default;

    QPointer<QWidget> pControl;
    QPointer<QWidget> pLayoutItem;
    TControlMode pControlMode = cmEd_Padrao1;
    platform::dataset::Dataset* FDataset = nullptr;
    std::string FFieldName;
    std::string FFieldRetorno;
    QString FCaption;
    TTipoDado pTipoDado = tdNenhum;
    bool pON_UseCtrl = true;
    bool pON_UseRead = true;
    bool pON_UseWrite = true;

    // Property-style access.
    platform::dataset::Dataset* DataSet() const { return FDataset; }
    const QString& Caption() const { return FCaption; }
    const std::string& FieldName() const { return FFieldName; }
    QWidget* Control() const { return pControl; }
    TControlMode CtrlMode() const { return pControlMode; }
    bool ControlOk() const { return pControl != nullptr; }
    std::string FieldExibicao() const;

    // Binds the editor and derives the mode from its class (the data kind must be set first).
    void SetControl(QWidget* Value);
    virtual void SetLayoutItem(QWidget* Value);
    void SetCtrlMode(TControlMode Value);
    virtual void SetTipoDado(TTipoDado Value) { pTipoDado = Value; }

    Valor GetCtrlValue() const;
    void SetCtrlValue(const Valor& v);
    virtual Valor GetFieldValue() const;
    virtual void SetFieldValue(const Valor& v);

    virtual void ReadFromField() {}
    virtual void WriteInField();
    virtual void WriteNullInField();
    virtual void WriteInControl();
    virtual void ReadFromControl() {}
    virtual void EnableControl();
    virtual void DisableControl();
    void SetFocusInCtrl();
    bool ImagemInformada() const;

    int CtrlValueToInt() const;
    std::string CtrlValueToStr() const;
    double CtrlValueToCur() const;
    double CtrlValueToDate() const;   // day serial; 0 when none
    double CtrlValueToTime() const;   // fraction of a day; 0 when none
    int FieldValueToInt() const;
    std::string FieldValueToStr() const;
    double FieldValueToCur() const;

private:
    void habilita(bool on);
};

class TControlBaseTipoPessoa : public TControlBase {
public:
    explicit TControlBaseTipoPessoa(platform::dataset::Dataset* DataSet);
    TControlBaseTipoPessoa(platform::dataset::Dataset* DataSet, std::vector<TControlBase*>& aBase);
    TControlBase* CPF() const { return FCPF.get(); }
    TControlBase* CNPJ() const { return FCNPJ.get(); }
    void WriteInControl() override;
    void WriteInField() override;

private:
    std::unique_ptr<TControlBase> FCPF;
    std::unique_ptr<TControlBase> FCNPJ;
};

// Array helpers of the control sets: add once (optionally emptying first),
// fill every editor, write every field; the runners stop at the first error.
void AdicionaControlBase(std::vector<TControlBase*>& a, TControlBase* c, bool Limpar = false);
bool WriteInControlArray(const std::vector<TControlBase*>& a);
bool WriteInFieldArray(const std::vector<TControlBase*>& a);

// Helpers of value conversion used by the bindings and frames.
std::string ValorParaTexto(const Valor& v);
bool ValorNulo(const Valor& v);
// Integer of a value (text read as a number); false when not convertible.
bool ValorParaInteiro(const Valor& v, int64_t& out);

} // namespace trandor::client
