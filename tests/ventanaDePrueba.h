/*
 * A gtest fixture that builds the main window over the scripted platform and has helpers to fill
 * and read its results list. SetUp resets the shared platform and clears stored settings, so each
 * test starts from defaults. crear must run before agregar, seleccionar or rutas, because those go
 * through the window it keeps.
 */
#pragma once
// A main window on the scripted platform, for the window tests.
#include "Unit1.h"
#include "cajaDias.h"
#include "campoCarpeta.h"
#include "modeloResultados.h"
#include "plataformaFalsa.h"

#include <QSettings>
#include <QTreeView>
#include <QItemSelectionModel>
#include <gtest/gtest.h>

#include <memory>

class VentanaTest : public testing::Test {
protected:
    void SetUp() override
    {
        // plataforma is a reference, so this assigns a fresh state into the shared object rather
        // than rebinding it.
        plataforma = PlataformaFalsa{};
        QSettings(QStringLiteral("Tarvelo"), QStringLiteral("tarvelo")).clear();
    }

    TForm1& crear(const std::optional<std::string>& argumento = std::nullopt)
    {
        ventana = std::make_unique<TForm1>(plataforma, argumento);
        ventana->show();
        return *ventana;
    }

    // A row with its local time stamps.
    void agregar(const std::string& ruta, std::int64_t bytes, const CamposFecha& modificado = {2026, 12, 16, 10},
                 const CamposFecha& creado = {2026, 12, 16, 10})
    {
        ventana->modelo->agregar({ruta, bytes, *fechaHoraDeCampos(modificado), *fechaHoraDeCampos(creado)});
        // publicar follows each single agregar so the row reaches the view before the helper
        // returns.
        ventana->modelo->publicar();
    }

    void seleccionar(std::initializer_list<int> filas)
    {
        // Clearing first makes the given rows the whole selection; each is selected across all its
        // columns.
        ventana->ListView1->clearSelection();
        for (const int fila : filas)
            ventana->ListView1->selectionModel()->select(ventana->modelo->index(fila, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::vector<std::string> rutas() const
    {
        std::vector<std::string> resultado;
        for (std::size_t fila = 0; fila < ventana->modelo->filas(); ++fila)
            resultado.emplace_back(ventana->modelo->texto(fila, 0));
        return resultado;
    }

    PlataformaFalsa& plataforma = plataformaDePrueba();
    std::unique_ptr<TForm1> ventana;
};
