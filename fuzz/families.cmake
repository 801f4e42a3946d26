# Which service families the exported interface defines so far: a family is
# present when one of interface/*.cpp defines its Init function (for the
# handle interface, texcalc_calculator_create). Fuzz targets and corpus
# replays are made only for present families.
function(texcalc_family_present family out)
  file(GLOB sources ${PROJECT_SOURCE_DIR}/interface/*.cpp)
  set(marker "DLL_${family}_Init")
  if(family STREQUAL "handle")
    set(marker "texcalc_calculator_create")
  endif()
  set(found OFF)
  foreach(source ${sources})
    file(STRINGS ${source} hits REGEX "${marker}[ ]*\\(")
    if(hits)
      set(found ON)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The fuzz targets: source file stem and interface family.
set(TEXCALC_FUZZ_TARGETS calculator:zodezod converter:text2tex label:tex2label handle:handle)
