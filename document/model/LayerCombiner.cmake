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
