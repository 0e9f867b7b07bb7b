# Writes OUTPUT, a C++ source listing every file the asset generator's MANIFEST names: the
# game's own list of the files it needs, compiled in, so that the manifest.txt of an asset
# folder can add to what is checked but never shrink it.
file(STRINGS "${MANIFEST}" lines)
set(entries "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([a-z]+) ([^ \"\\\\]+)$")
    string(APPEND entries "        {\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\"},\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.new"
     "// Generated at build time from the asset generator's manifest; do not edit.\n"
     "#include \"required_assets.h\"\n\n"
     "namespace desktop {\n\n"
     "const std::vector<AssetEntry>& requiredAssets() {\n"
     "    static const std::vector<AssetEntry>* entries = new std::vector<AssetEntry>{\n"
     "${entries}"
     "    };\n"
     "    return *entries;\n"
     "}\n\n"
     "}  // namespace desktop\n")
# Unchanged contents keep the old file, so nothing is rebuilt for it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
