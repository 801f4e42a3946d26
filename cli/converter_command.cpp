// texcalc tex [TEXT]: converts plain-text formulas to TeX through the
// library's texcalc_to_tex, as a host application does. With TEXT it
// converts that argument (line feeds in it separate lines); without, it
// converts each line of standard input on its own and prints one line of TeX
// per line. Text is read and written as UTF-8.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "texcalc2.h"

namespace cli {

namespace {

const char kUsage[] =
    "usage: texcalc tex [--] [TEXT]\n"
    "Converts a plain-text formula to TeX: a/b, x^2 +1, \xE2\x88\x9A"
    "2, 2*3, sin x,\n"
    "\xCE\xA3 i=1 n i^2, \xE2\x88\xAB 0 1 x^2 dx. Without TEXT, converts each line of standard "
    "input.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "texcalc tex: %s (see texcalc tex --help)\n", message.c_str());
  return 2;
}

int ConvertAndPrint(std::string_view text) {
  char* tex = nullptr;
  size_t length = 0;
  const texcalc_status status = texcalc_to_tex(text.data(), text.size(), &tex, &length);
  if (status == TEXCALC_ERROR_INVALID_UTF8) {
    std::fputs("texcalc tex: the input is not valid UTF-8\n", stderr);
    return 2;
  }
  if (status != TEXCALC_OK) {
    std::fprintf(stderr, "texcalc tex: the conversion failed: %s\n", texcalc_status_text(status));
    return 1;
  }
  std::cout.write(tex, static_cast<std::streamsize>(length)) << '\n';
  texcalc_free(tex);
  return 0;
}

int ConvertStandardInput() {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a CR LF file
    if (const int status = ConvertAndPrint(line); status != 0) return status;
  }
  return 0;
}

}  // namespace

// argv[0] is "tex". Options come before the text: --help (or -h) prints the
// usage, "--" ends the options so that a text may start with "--". A single
// "-" is text, since formulas often start with a minus.
int RunConverter(int argc, char** argv) {
  int first = 1;
  if (first < argc &&
      (std::strcmp(argv[first], "--help") == 0 || std::strcmp(argv[first], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (first < argc && std::strcmp(argv[first], "--") == 0) {
    ++first;
  } else if (first < argc && std::strncmp(argv[first], "--", 2) == 0) {
    return Fail(std::string("unknown option ") + argv[first]);
  }
  if (argc - first > 1) return Fail("give the text as one argument, quoted");
  if (argc - first == 1) return ConvertAndPrint(argv[first]);
  return ConvertStandardInput();
}

}  // namespace cli
