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
