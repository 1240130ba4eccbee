// Nothing of its own: the target it belongs to makes the precompiled header
// that the test programs reuse (tests/TestBuild.cmake).
