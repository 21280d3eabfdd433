/*
 * Checks the path helpers against fixed expectations under Windows and POSIX rules:
 * ultimaPosicion's last-match index, carpetaDeRuta and carpetaContenedora splitting a folder off a
 * path, rutaDestino moving a path from a source folder to a destination, and crearCarpetas making
 * missing folders. For crearCarpetas, the CarpetasAnotadas double answers from a set of existing
 * folders and records every existence test and creation in order. The tests can then check both
 * which folders were made and the order in which they were probed.
 */
#include "rutas.h"
#include "sistemaArchivos.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(UltimaPosicion, UnoBasadaYCeroSiNoEsta)
{
    // The result is 1-based: the last backslash is the seventh character, and 0 means no match
    // (three, in this test, and a needle longer than the text gives 0 too).
    EXPECT_EQ(ultimaPosicion("\\", "C:\\dir\\f.txt"), 7u);
    EXPECT_EQ(ultimaPosicion("ab", "abxab"), 4u);
    EXPECT_EQ(ultimaPosicion("x", "abc"), 0u);
    EXPECT_EQ(ultimaPosicion("abcd", "abc"), 0u);
    EXPECT_EQ(ultimaPosicion("a", "a"), 1u);
}

struct CasoCarpeta {
    EstiloRuta estilo;
    const char* ruta;
    const char* carpeta;
};

TEST(CarpetaDeRuta, RaizYSeparadorDobleConservanSuSeparador)
{
    // Only the last separator is cut off. A root keeps its separator ("C:\f.txt" gives "C:\"), and
    // a doubled separator leaves one behind ("D:\copia\\f.txt" gives "D:\copia\"). Under POSIX a
    // backslash is an ordinary character ("a\b/c" gives "a\b"), and a bare name gives "".
    const CasoCarpeta casos[] = {
        {EstiloRuta::windows, "C:\\dir\\f.txt", "C:\\dir"},
        {EstiloRuta::windows, "C:\\f.txt", "C:\\"},
        {EstiloRuta::windows, "D:\\copia\\\\sub\\f.txt", "D:\\copia\\\\sub"},
        {EstiloRuta::windows, "D:\\copia\\\\f.txt", "D:\\copia\\\\"},
        {EstiloRuta::windows, "C:f.txt", "C:"},
        {EstiloRuta::windows, "\\f.txt", "\\"},
        {EstiloRuta::posix, "/d/sub/f.txt", "/d/sub"},
        {EstiloRuta::posix, "/f.txt", "/"},
        {EstiloRuta::posix, "/copia//f.txt", "/copia//"},
        {EstiloRuta::posix, "f.txt", ""},
        {EstiloRuta::posix, "a\\b/c", "a\\b"},
    };
    for (const CasoCarpeta& caso : casos)
        EXPECT_EQ(carpetaDeRuta(caso.ruta, caso.estilo), caso.carpeta) << caso.ruta;
    // Unlike carpetaDeRuta, the separator stays on the end, but a drive-relative "C:f.txt" still
    // gives just "C:".
    EXPECT_EQ(carpetaContenedora("C:\\dir\\f.txt", EstiloRuta::windows), "C:\\dir\\");
    EXPECT_EQ(carpetaContenedora("C:f.txt", EstiloRuta::windows), "C:");
    EXPECT_EQ(carpetaContenedora("/d/f", EstiloRuta::posix), "/d/");
}

TEST(RutaDestino, CortaElOrigenUnaSolaVez)
{
    const auto w = EstiloRuta::windows;
    // "C:\data" is cut from the front, and the remaining "\sub\f.txt" goes after "D:\copia".
    EXPECT_EQ(rutaDestino("C:\\data\\sub\\f.txt", "C:\\data", "D:\\copia", w), "D:\\copia\\sub\\f.txt");
    EXPECT_EQ(rutaDestino("C:\\\\sub\\f.txt", "C:\\", "D:\\copia", w), "D:\\copia\\\\sub\\f.txt");
    // The prefix "C:\data\" is removed only once, so the second "data" stays in "D:\data\f".
    EXPECT_EQ(rutaDestino("C:\\data\\data\\f", "C:\\data\\", "D:\\", w), "D:\\data\\f");
    // When the prefix does not match, even only by letter case, the whole source path goes under
    // the destination after a separator.
    EXPECT_EQ(rutaDestino("C:\\Data\\f", "C:\\data", "D:\\c", w), "D:\\c\\C:\\Data\\f"); // case counts
    const auto p = EstiloRuta::posix;
    EXPECT_EQ(rutaDestino("/home/a/x/f", "/home/a", "/bk", p), "/bk/x/f");
    EXPECT_EQ(rutaDestino("//sub/f", "/", "/bk/", p), "/bk//sub/f");
    // "/home/a" matches "/home/ab" as text but not as a folder, so it is not cut.
    EXPECT_EQ(rutaDestino("/home/ab/f", "/home/a", "/bk", p), "/bk//home/ab/f");
}

// Folder tests and creations recorded, over a set of folders that exist.
class CarpetasAnotadas final : public Carpetas {
public:
    // The set given here is the only state the double has; nothing touches a real disk.
    explicit CarpetasAnotadas(std::set<std::string> existentes) : existentes_(std::move(existentes)) {}

    bool existeCarpeta(const std::string& ruta) override
    {
        // Every test is recorded, repeats included, so the tests can compare the exact probing
        // order.
        pruebas.push_back(ruta);
        return existentes_.count(ruta) != 0;
    }
    bool crearCarpeta(const std::string& ruta) override
    {
        // Creation always succeeds and adds the folder to the set, so a later test of the same
        // path finds it.
        creadas.push_back(ruta);
        existentes_.insert(ruta);
        return true;
    }

    std::vector<std::string> pruebas, creadas;

private:
    std::set<std::string> existentes_;
};

using Lista = std::vector<std::string>;

TEST(CrearCarpetas, EjemplosDeWindows)
{
    const auto w = EstiloRuta::windows;
    {
        CarpetasAnotadas c({"C:\\", "C:", "D:\\", "D:", "D:\\bk"});
        crearCarpetas("D:\\bk\\a\\b", c, w);
        EXPECT_EQ(c.creadas, (Lista{"D:\\bk\\a", "D:\\bk\\a\\b"}));
        // With D:\bk present, the walk probes upward until it finds D:\bk, then creates a and a\b
        // from the top down.
        EXPECT_EQ(c.pruebas, (Lista{"D:\\bk\\a\\b", "D:\\bk\\a", "D:\\bk\\a", "D:\\bk"}));
    }
    {
        CarpetasAnotadas c({"C:\\", "C:"});
        crearCarpetas("abc\\d", c, w);
        // A relative path is placed below the root of drive C.
        EXPECT_EQ(c.creadas, (Lista{"C:\\abc", "C:\\abc\\d"}));
    }
    {
        CarpetasAnotadas c({"C:\\", "C:"});
        crearCarpetas("bk\\a", c, w);
        EXPECT_EQ(c.creadas, (Lista{"C:bk", "C:bk\\a"}));
    }
    {
        // A UNC path is taken on drive C: its folders are made below C's root.
        CarpetasAnotadas c({"C:\\", "C:"});
        crearCarpetas("\\\\server\\share\\dir", c, w);
        EXPECT_EQ(c.creadas, (Lista{"C:\\\\server", "C:\\\\server\\share", "C:\\\\server\\share\\dir"}));
    }
    {
        // A doubled separator: the parent ending in a backslash is tested as it stands.
        CarpetasAnotadas c({"D:\\", "D:\\bk", "D:\\bk\\"});
        crearCarpetas("D:\\bk\\\\a", c, w);
        EXPECT_EQ(c.creadas, (Lista{"D:\\bk\\\\a"}));
        // Only the new folder is probed before its parent "D:\bk\", which is found as it stands,
        // trailing backslash included.
        EXPECT_EQ(c.pruebas, (Lista{"D:\\bk\\\\a", "D:\\bk\\"}));
    }
    {
        CarpetasAnotadas c({"C:"});
        crearCarpetas("bk", c, w);
        EXPECT_EQ(c.creadas, (Lista{"C:\\bk"}));
        // The probing stops at "C:", which exists, and only C:\bk is made.
        EXPECT_EQ(c.pruebas, (Lista{"C:\\bk", "C:"}));
    }
    {
        CarpetasAnotadas c({"D:\\bk\\a"});
        crearCarpetas("D:\\bk\\a", c, w);
        // The target already exists, so nothing is created.
        EXPECT_TRUE(c.creadas.empty());
    }
    {
        // Not even drive C exists: the walk still ends.
        CarpetasAnotadas c({});
        crearCarpetas("x\\y", c, w);
        EXPECT_EQ(c.creadas.back(), "C:\\x\\y");
        // With no folder existing at all, at most four creations happen, the last being the full
        // path.
        EXPECT_LE(c.creadas.size(), 4u);
    }
}

TEST(CrearCarpetas, Posix)
{
    const auto p = EstiloRuta::posix;
    {
        CarpetasAnotadas c({"/", "/bk"});
        crearCarpetas("/bk/a/b/c", c, p);
        EXPECT_EQ(c.creadas, (Lista{"/bk/a", "/bk/a/b", "/bk/a/b/c"}));
    }
    {
        CarpetasAnotadas c({});
        crearCarpetas("rel/a", c, p); // relative to the current folder, never moved to the root
        EXPECT_EQ(c.creadas, (Lista{"rel", "rel/a"}));
    }
    {
        CarpetasAnotadas c({});
        crearCarpetas("/nada/a", c, p); // no ancestor exists: the walk ends at the empty parent
        // Neither "/nada" nor "/" exists, yet both "/nada" and "/nada/a" are made, and the walk
        // ends there.
        EXPECT_EQ(c.creadas, (Lista{"/nada", "/nada/a"}));
    }
    {
        CarpetasAnotadas c({"/bk", "/bk/"});
        crearCarpetas("/bk//x", c, p);
        // The parent "/bk/", with its trailing slash, exists, so only "/bk//x" is made.
        EXPECT_EQ(c.creadas, (Lista{"/bk//x"}));
    }
}

} // namespace
