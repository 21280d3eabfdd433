// The plan of a copy: what each listed file would be at the destination,
// by the same rule as the copy, and the room there.
#include "carpetaTemporal.h"
#include "copia.h"
#include "planCopia.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <tuple>

namespace {

TEST(PlanCopia, CadaArchivoSegunElDestino)
{
    CarpetaTemporal tmp;
    const Instante hora{1'700'000'000, 0};
    std::vector<std::string> rutas;
    for (const char* nombre : {"nuevo.txt", "sub/aldia.txt", "sub/otraHora.txt", "otroTamano.txt", "falta.txt"}) {
        rutas.push_back(tmp.escribir(std::string("origen/") + nombre, "12345"));
        fijarModificado(rutas.back(), hora);
    }
    // Up to date: the same size, the same time as this destination keeps it.
    fijarModificado(tmp.escribir("destino/sub/aldia.txt", "abcde"), hora);
    fijarModificado(tmp.escribir("destino/sub/otraHora.txt", "12345"), {hora.segundos + 2, 0});
    fijarModificado(tmp.escribir("destino/otroTamano.txt", "123"), hora);
    std::remove(rutas.back().c_str()); // listed, gone since

    const PlanCopia plan = planearCopia(rutas, tmp / "origen", tmp / "destino");
    EXPECT_EQ(plan.nuevos, 1u);
    EXPECT_EQ(plan.alDia, 1u);
    EXPECT_EQ(plan.reemplazos, 2u);
    EXPECT_EQ(plan.sinLeer, 1u);
    EXPECT_EQ(plan.mismoArchivo, 0u);
    EXPECT_EQ(plan.bytesAEscribir, 15);
    ASSERT_TRUE(plan.espacioLibre.has_value());
    struct statvfs datos {};
    ASSERT_EQ(statvfs(tmp.ruta().c_str(), &datos), 0);
    EXPECT_NEAR(static_cast<double>(*plan.espacioLibre), static_cast<double>(datos.f_bavail) * datos.f_frsize,
                64.0 * 1024 * 1024);
    EXPECT_TRUE(plan.cabe());
    PlanCopia grande = plan;
    grande.bytesAEscribir = *plan.espacioLibre + 1;
    EXPECT_FALSE(grande.cabe());
}

TEST(PlanCopia, UnDestinoQueAunNoExisteYElMismoArchivo)
{
    CarpetaTemporal tmp;
    const std::string archivo = tmp.escribir("origen/a.txt", "abc");
    // The destination is made by the copy: its free room is that of the
    // folder above it.
    const PlanCopia enNueva = planearCopia({archivo}, tmp / "origen", tmp / "no/existe/aun");
    EXPECT_EQ(enNueva.nuevos, 1u);
    EXPECT_TRUE(enNueva.espacioLibre.has_value());
    // The source copied onto itself is skipped, nothing to write.
    const PlanCopia sobreSi = planearCopia({archivo}, tmp / "origen", tmp / "origen");
    EXPECT_EQ(sobreSi.mismoArchivo, 1u);
    EXPECT_EQ(sobreSi.bytesAEscribir, 0);
}

TEST(PlanCopia, LoQueLaCopiaNoPodraEscribirNoSeCuentaParaEscribir)
{
    // The plan counts the outcomes of the copy that only looks: a link or a
    // folder in the way is a failure there, as in the copy.
    CarpetaTemporal tmp;
    std::vector<std::string> rutas;
    for (const char* nombre : {"enlace.txt", "carpeta.txt", "sub/bajoEnlace.txt", "nuevo.txt"})
        rutas.push_back(tmp.escribir(std::string("origen/") + nombre, "12345"));
    tmp.carpeta("destino/carpeta.txt");
    ASSERT_EQ(symlink((tmp / "fuera").c_str(), (tmp / "destino/enlace.txt").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "fuera").c_str(), (tmp / "destino/sub").c_str()), 0);
    const PlanCopia plan = planearCopia(rutas, tmp / "origen", tmp / "destino");
    EXPECT_EQ(plan.fallaran, 3u);
    EXPECT_EQ(plan.nuevos, 1u);
    EXPECT_EQ(plan.bytesAEscribir, 5);
    EXPECT_TRUE(textoPlanCopia(plan, ",").starts_with(
        "Nuevos: 1. A reemplazar o preguntar: 0. Al día, se dejan: 0. No se podrán copiar: 3.\n"));
}

TEST(PlanCopia, LaCopiaSigueLaMismaReglaDeAlDia)
{
    // The asking mode leaves alone exactly what the plan calls up to date.
    CarpetaTemporal tmp;
    const Instante hora{1'700'000'000, 0};
    const std::string igual = tmp.escribir("origen/igual.txt", "12345");
    const std::string distinto = tmp.escribir("origen/distinto.txt", "12345");
    for (const std::string& ruta : {igual, distinto})
        fijarModificado(ruta, hora);
    fijarModificado(tmp.escribir("destino/igual.txt", "abcde"), hora);
    fijarModificado(tmp.escribir("destino/distinto.txt", "abcde"), {hora.segundos + 1, 0});
    const PlanCopia plan = planearCopia({igual, distinto}, tmp / "origen", tmp / "destino");
    std::size_t preguntados = 0;
    AvisosCopia avisos;
    avisos.modo = ModoReemplazo::preguntar;
    avisos.progreso = [](std::int64_t, std::int64_t) {};
    avisos.reemplazar = [&](const ArchivoExistente&) {
        ++preguntados;
        return Reemplazo::si;
    };
    const ResumenCopia resumen = copiarArchivos({igual, distinto}, tmp / "origen", tmp / "destino", avisos);
    EXPECT_EQ(resumen.alDia, plan.alDia);
    EXPECT_EQ(preguntados, plan.reemplazos);
    EXPECT_EQ(resumen.bytesCopiados, plan.bytesAEscribir);
}

TEST(PlanCopia, ElTextoDelPlan)
{
    const auto plan = [](std::size_t nuevos, std::size_t reemplazos, std::size_t alDia, std::int64_t bytes,
                         std::optional<std::int64_t> libre, std::size_t mismo = 0, std::size_t sinLeer = 0) {
        PlanCopia resultado;
        resultado.nuevos = nuevos;
        resultado.reemplazos = reemplazos;
        resultado.alDia = alDia;
        resultado.bytesAEscribir = bytes;
        resultado.espacioLibre = libre;
        resultado.mismoArchivo = mismo;
        resultado.sinLeer = sinLeer;
        return resultado;
    };
    const struct {
        PlanCopia plan;
        const char* texto;
    } casos[] = {
        {plan(13, 0, 788, 1536 * 1024, 20LL << 30),
         "Nuevos: 13. A reemplazar o preguntar: 0. Al día, se dejan: 788.\n"
         "Se escribirán 1,5 MB; libres en el destino: 20 GB.\n"},
        {plan(0, 0, 3, 0, 2048), "Nuevos: 0. A reemplazar o preguntar: 0. Al día, se dejan: 3.\n"
                                 "Se escribirán 0 bytes; libres en el destino: 2 KB.\n"},
        {plan(2, 1, 0, 5LL << 20, 2LL << 20, 1, 2),
         "Nuevos: 2. A reemplazar o preguntar: 1. Al día, se dejan: 0. Son su propio origen: 1. No se pueden leer: 2.\n"
         "Se escribirán 5 MB; libres en el destino: 2 MB.\nNo caben en el destino: faltan 3 MB.\n"},
        {plan(1, 0, 0, 2048, std::nullopt), "Nuevos: 1. A reemplazar o preguntar: 0. Al día, se dejan: 0.\n"
                                            "Se escribirán 2 KB.\n"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(textoPlanCopia(caso.plan, ","), caso.texto);
}

} // namespace

namespace {

// The same modification time at each destination's resolution: what a
// copy there shows for a source time, and what a later rewrite shows.
TEST(Decision, MismoModificadoALaResolucionDelDestino)
{
    constexpr std::int64_t s = 1'000'000'000;
    const struct {
        timespec destino, origen;
        std::int64_t resolucion;
        bool mismo;
    } casos[] = {
        {{1'700'000'000, 0}, {1'700'000'001, 123'456'789}, 2 * s, true},  // FAT cuts to the even second
        {{1'700'000'002, 0}, {1'700'000'001, 123'456'789}, 2 * s, true},  // or rounds up
        {{1'700'000'000, 0}, {1'700'000'003, 0}, 2 * s, false},           // rewritten 3 s later
        {{1'700'000'001, 120'000'000}, {1'700'000'001, 123'456'789}, 10'000'000, true}, // exFAT
        {{1'700'000'001, 123'456'700}, {1'700'000'001, 123'456'789}, 100, true},        // NTFS
        {{1'700'000'001, 123'456'700}, {1'700'000'001, 123'456'789}, 1, false},         // ext4 keeps every ns
        {{1'700'000'001, 0}, {1'700'000'001, 900'000'000}, s, true},      // sshfs
        {{1'700'000'002, 0}, {1'700'000'001, 0}, s, false},
        {{-3, 0}, {-3, 500'000'000}, 2 * s, false},                       // before 1970: -4 is the grid
        {{-4, 0}, {-3, 500'000'000}, 2 * s, true},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(mismoModificado(caso.destino, caso.origen, caso.resolucion), caso.mismo)
            << caso.destino.tv_sec << "." << caso.destino.tv_nsec << " / " << caso.origen.tv_sec << "." << caso.origen.tv_nsec;
}

TEST(Decision, CadaModoConLoQueHayEnElDestino)
{
    struct stat origen {}, igual {}, distinto {}, mismo {};
    origen.st_dev = 1, origen.st_ino = 1, origen.st_size = 5, origen.st_mtim = {1'700'000'000, 5};
    igual = origen, igual.st_ino = 2;
    distinto = igual, distinto.st_size = 6;
    mismo = origen;
    using enum ModoReemplazo;
    EXPECT_EQ(decidir(nullptr, origen, 1, nunca), Decision::copiar);
    EXPECT_EQ(decidir(&mismo, origen, 1, siempre), Decision::mismoArchivo);
    for (const auto& [modo, alDia, cambiado] :
         {std::tuple{preguntar, Decision::alDia, Decision::preguntar}, std::tuple{cambiados, Decision::alDia, Decision::reemplazar},
          std::tuple{siempre, Decision::reemplazar, Decision::reemplazar}, std::tuple{nunca, Decision::alDia, Decision::conservar}}) {
        EXPECT_EQ(decidir(&igual, origen, 1, modo), alDia);
        EXPECT_EQ(decidir(&distinto, origen, 1, modo), cambiado);
    }
}

} // namespace
