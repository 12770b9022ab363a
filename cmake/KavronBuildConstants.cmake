# Build constants of the gateway's addresses and the client's labels. The defaults
# point at the sandbox gateway on loopback, so the client works out of the box.
set(KAVRON_MAIN_HOST "127.0.0.1" CACHE STRING "the gateway's main host name")
set(KAVRON_SECOND_HOST "localhost" CACHE STRING "the gateway's second host name (plain HTTP reports)")
set(KAVRON_HTTPS_PORT "18443" CACHE STRING "HTTPS port of the gateway's main host")
set(KAVRON_HTTP_PORT "18080" CACHE STRING "HTTP port of the gateway's second host")
set(KAVRON_NAMESPACE_HOST "gateway.kavron.test" CACHE STRING "host part of the services' namespace URIs")
set(KAVRON_PRODUCT_LABEL "KAVRON_DEMO_CPP" CACHE STRING "default PRODUCT label of this sample client")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_constants.h.in
               ${CMAKE_BINARY_DIR}/generated/build_constants.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
