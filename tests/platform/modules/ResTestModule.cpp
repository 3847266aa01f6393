// A package module of the tests' own: nothing links it; platform_tests opens it with LoadPackage. Its
// resources (one RCDATA "GREETING") are embedded and registered by the source that mkres generates.
namespace {

int RegisterCalls = 0;

} // namespace

// The package's Register procedure: the host calls it, LoadPackage never does.
extern "C" void Register() {
    ++RegisterCalls;
}

extern "C" int ResTestModuleRegisterCalls() {
    return RegisterCalls;
}
