#pragma once
// ContentLoader: reads and checks every definition file of the content directory and returns the
// catalog. A fault in any file stops the load with a ContentError naming the file, the field and the
// fault; nothing half-loaded is ever returned.
//
// The content directory holds
//   tyres.json    {"tyres":   [compound, ...]}   softest first
//   cars.json     {"cars":    [car, ...]}         the player's car first
//   drivers.json  {"drivers": [driver, ...]}      the player's driver first
//   races.json    {"races":   [race, ...]}        in garage order; at most one tutorial
//   tracks/*.json one track per file, read in file-name order
// Other files are left to their own loaders. content/README.md describes every field.
//
// Where the directory is found, first match wins (a match holds tyres.json):
//   1. the directory given to FindDirectory / Load (the app's --content option);
//   2. the environment variable UNDERCUT_CONTENT_DIR;
//   3. "content" next to the executable or in any directory above it (installs, build trees);
//   4. "content" under the environment variable UNDERCUT_SOURCE_DIR (tests run by CTest);
//   5. "content" under the working directory (the web build's preloaded file system).

#include <filesystem>
#include <string>

#include "game/Content/Catalog.h"
#include "game/Content/ContentError.h"
#include "game/Content/JsonReader.h"

namespace Content {

class ContentLoader {
public:
    static constexpr const char* kDirectoryVariable = "UNDERCUT_CONTENT_DIR";

    // The content directory by the rules above. An explicit `preferred` that holds no content is an
    // error, not a reason to look elsewhere. Throws ContentError when nothing is found.
    static std::filesystem::path FindDirectory(const std::filesystem::path& preferred = {});

    // Loads and checks everything under `directory`.
    static CatalogRef LoadFrom(const std::filesystem::path& directory);
    // FindDirectory(preferred), then LoadFrom.
    static CatalogRef Load(const std::filesystem::path& preferred = {});

    // The catalog of the run: the one given to SetShared, or else loaded by Load() on first use and
    // kept. Throws ContentError (and keeps nothing) when the load fails.
    static CatalogRef Shared();
    static void SetShared(CatalogRef catalog);

    // Parses one JSON document; `file` names it in messages. Syntax errors and keys given twice in
    // one object are ContentErrors.
    static Json ParseDocument(const std::string& text, const std::string& file);
    // Checks one track document.
    static TrackRef ReadTrack(const Json& document, const std::string& file);
};

}  // namespace Content
