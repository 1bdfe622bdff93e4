// Small template texts for the template tests.
#pragma once

#include <string>

namespace kestravin::testing {

// A template whose four bodies are the given declarations, each ended by ';'.
inline std::string TemplateText(const std::string& tp, const std::string& sat,
                                const std::string& prog, const std::string& def) {
  return "typedef struct /*#tp_node@*/ {\n" + tp + ";\n} TP;\n" +
         "typedef struct /*#sat_node@*/ {\n" + sat + ";\n} SAT;\n" +
         "typedef struct /*#prog_node@*/ {\n" + prog + ";\n} PROG;\n" +
         "typedef struct /*#def_prog_node@*/ {\n" + def + ";\n} DEF;\n";
}

// A small usable template: every kind has columns and a whole number of bytes.
inline std::string SmallTemplateText() {
  return TemplateText(
      "UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/; UINT16 frq /*#pos:3@*/;"
      " UINT16 sym /*#pos:4@*/",
      "UINT16 sat_id /*#pos:1@*/; UINT16 spare; char satname[16] /*#type:string|pos:2@*/",
      "UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/", "UINT32 audio_count;");
}

}  // namespace kestravin::testing
