// The precompiled standard headers are made with this source (cmake/Vantor.cmake).
