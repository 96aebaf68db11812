// Shared steps of the register tests: the client pointed at the real test
// server with its own home, a working company made on the server, the
// editors filled by name, and the edit screen driven while it is modal.
#pragma once
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uGlobais.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace trandor::client::test {

class CadastroTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        trandor::client::teste::ApontaClienteAo(srv);
        homeAntes = ExeDiretorio;
        InicializaDiretorios(pasta.path());
        EmpresaId = 0;
        RegistraCadastrosDeclarados();   // the lookups of the screens find their registers
    }
    void TearDown() override
    {
        for (const auto* d : DeclCadastros()) delete DmCadastroExistente(d->Stem);
        EmpresaId = 0;
        if (!homeAntes.empty()) InicializaDiretorios(homeAntes);
    }

    // A company stored on the server (with a principal address); its key.
    int criaEmpresa(const std::string& nome = "Transportes Teste", int codigo = 1);
    // The rows of a server list as JSON.
    nlohmann::json lista(const std::string& caminho);

    trandor::test::ServidorTeste srv;
    trandor::test::TempDir pasta{"trandor-registers-home"};
    std::filesystem::path homeAntes;
    DialogosTeste dialogos;
};

// The tests of registers with addresses: a working company and the ids an
// address of São Paulo needs.
class CadastroComEndereco : public CadastroTeste {
protected:
    void SetUp() override;
    // Fills the open address editor.
    void endereco(TfForEditCadastro& e, int tipo, const std::string& status, const std::string& rua);
    int principal = 0, entrega = 0, pais = 0, uf = 0, cidade = 0;
};

// A column of a server row, its name compared without regard to case.
nlohmann::json Campo(const nlohmann::json& linha, const std::string& nome);
// A number of a server row (an integer or its text).
int Inteiro(const nlohmann::json& v);

// Puts a value into an editor as the user would (text, number, check, choice, key).
void Preenche(QWidget* w, const std::string& valor);
// The editor's value as text.
std::string Le(QWidget* w);
// With TRANDOR_TELAS set, renders a screen to <TRANDOR_TELAS>/<nome>.png for review.
void GravaTela(QWidget& w, const std::string& nome);
// The object name of the focused widget of a form (or of its focus proxy's frame).
std::string Foco(QWidget& form);

} // namespace trandor::client::test
