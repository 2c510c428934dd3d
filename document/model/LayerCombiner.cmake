# The layer combiner and the blend-if filter: their sources in document_model
# (layers hold both, so their virtual tables live there) and their tests and
# benchmark. Included from this folder's CMakeLists.txt.
target_sources(document_model PRIVATE
  LayerCombiner.cpp
  LayerCombinerModes.h
  LayerCombinerFilter.cpp
  LayerCombinerFilterKernels.h)

larkfen_add_tests(document_combiner_tests LABEL document
  SOURCES
    tests/LayerCombinerTest.cpp
    tests/LayerCombinerFilterTest.cpp
    tests/CombinerEndToEndTest.cpp
  LINKS document_model)
document_no_widgets(document_combiner_tests)

# The blend modes against an editor's stored composites: a script run under
# the system's Python (python3-psd-tools, installed by the setup script)
# extracts the layers and the merged image.
if(LARKFEN_BUILD_TESTS)
  larkfen_find_system_python3(LARKFEN_SYSTEM_PYTHON3)
  if(LARKFEN_SYSTEM_PYTHON3)
    larkfen_add_tests(document_blend_psd_tests LABEL document
      SOURCES tests/BlendModePsdTest.cpp
      LINKS document_model)
    document_no_widgets(document_blend_psd_tests)
    target_compile_definitions(document_blend_psd_tests PRIVATE
      LARKFEN_SYSTEM_PYTHON3="${LARKFEN_SYSTEM_PYTHON3}"
      LARKFEN_PSD_LAYERS_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/tests/psd_layers.py")
  else()
    message(WARNING "No system Python 3: the blend-mode composite tests against layered editor files are not built")
  endif()
endif()

# libvips is the outside reference for the speed of source-over; only the
# benchmark links it (scripts/setup.sh installs it).
if(LARKFEN_BUILD_BENCHMARKS)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips)
  larkfen_add_benchmark(combiner_bench
    SOURCES bench/CombinerBench.cpp
    LINKS document_model PkgConfig::VIPS)
  document_no_widgets(combiner_bench)
  # The flat reference loop gets the optimisation of the processor libraries.
  target_compile_options(combiner_bench PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
endif()
