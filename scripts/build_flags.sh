# The builds of the test command, sourced by it and by the demo (which shares the normal tree).
# Debug information and the optimiser take most of the compiler's time: the normal build is
# optimised without debug information; the sanitized one is built by clang, which compiles it in
# about half the time, at the lightest optimisation with line tables for the sanitizers' stacks
# (unoptimised, every small library function stays a call the sanitizer checks: its tests took a
# fifth longer for a twentieth less compiling). The libraries build
# in batches of sources (one parse of the shared headers per batch) and lld links. The sanitized
# tree builds what its tests run: no benchmarks, no kiosk program or tools.
common_build_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DKIOSK_UNITY=ON
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
normal_build_args=("${common_build_args[@]}" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
sanitize_build_args=("${common_build_args[@]}" -DCMAKE_CXX_COMPILER=clang++
  "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1 -DNDEBUG" -DKIOSK_SANITIZE=ON -DKIOSK_BENCH=OFF -DKIOSK_TOOLS=OFF)
