#version 120
// Bricks laid in the x-y plane of model space, lit diffusely with a highlight.
uniform vec3 LightPosition;
varying vec2 WallPosition;
varying float LightIntensity;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 toLight = normalize(LightPosition - eyePosition);
    float diffuse = max(dot(toLight, normal), 0.0);
    float specular = diffuse > 0.0 ? pow(max(dot(reflect(-toLight, normal), normalize(-eyePosition)), 0.0), 16.0) : 0.0;
    LightIntensity = 0.2 + 0.7 * diffuse + 0.3 * specular;
    WallPosition = gl_Vertex.xy + vec2(0.0, gl_Vertex.z);
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
